#pragma once

#include "ActivityOverlay.h"
#include "CommandButton.h"
#include "EditorPrompts.h"
#include "FocusRing.h"
#include "MappingDocument.h"
#include "MessageBoxPanel.h"
#include "PromptGate.h"
#include "SurfacePictures.h"
#include "SurfaceSelection.h"
#include "UnitActivity.h"
#include "UnitConnection.h"

#include <array>
#include <functional>
#include <optional>

namespace keyloom
{

// The main window's content: the surface picture of clickable controls, the pickers and the
// message editor under it, and the command buttons, laid out and wired to the parts that do the
// work. Every change goes through the model's setters (by way of the selected MappableButton);
// the view keeps no mapping of its own.
class ContentComponent : public juce::Component, public juce::Button::Listener, public juce::ComboBox::Listener
{
public:
    // A picture the view draws and acts on when clicked, as screen readers see it: a button with a
    // title. Clicks go through to the view, which finds the picture under them itself.
    class PictureButton : public juce::Component
    {
    public:
        explicit PictureButton (std::function<void()> press);
        std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    private:
        std::function<void()> press;
    };

    // Works with the units on the given ports.
    explicit ContentComponent (OrbiqPlus& model, MidiPorts& ports = MidiPorts::getInstance());
    ~ContentComponent() override;

    // Brings the model's bound values in line with the current mode (changing the model as a mode
    // change does), then shows the mode.
    void stabilize_controls();
    MappableButton* selectedControl() const { return surface.selected(); }
    void clearSelection() { surface.clear(); }
    void showExtender (bool extender);
    void showAbout();

    // Every box and file chooser the view opens; tests put scripted answers in their place.
    EditorPrompts prompts = EditorPrompts::windows();

    // Opens the firmware upgrade wizard for a product, as Firmware Upgrade does; tests put a
    // recorder in its place.
    std::function<void (int product)> openUpgradeWizard;

    // Listens to the chosen unit's port, as Connect does after its chooser; false when it cannot.
    bool listenToUnit() { return connection.listenToUnit(); }
    UnitFollower& getUnitFollower() { return connection.getUnitFollower(); }

    // Learn: a message from the unit selects the control that sends it, as a click would. The L
    // key turns it on only while the unit is listened to, and otherwise says why not.
    void setLearning (bool on) { activity.setLearning (on); }
    bool isLearning() const { return activity.isLearning(); }

    // What Escape does before it may quit: ends learn; false when learn was off.
    bool endLearn() { return activity.endLearn(); }
    const juce::String& getHint() const { return overlay.getHint(); }

    // Whether the control's picture glows from a message the unit just sent.
    bool isLit (int controlId) const { return activity.isLit (controlId); }

    // Loads a mapping file as Load File does once a file is chosen: a failure is shown in an alert,
    // and the editor then shows the current mode.
    void loadMappingFile (const juce::File& file) { document.loadMappingFile (file); }

    // A file handed over by a later start: loaded once no box or chooser is open, after asking
    // about edits that were neither saved nor sent. A later one replaces one still waiting.
    void openHandedOver (const juce::File& file) { document.openHandedOver (file); }

    // What Escape and the close button do: quit at once, or with edits that were neither saved
    // nor sent, first ask whether to save them. A quit asked for while the mapping goes out waits
    // for the transfer rather than cut it short: it takes a fraction of a second.
    void askToQuit (std::function<void()> quit);

    // A box, a chooser or another modal window is open, or a mapping is going out to the unit.
    bool isShowingPrompt() const { return gate.isShowingPrompt(); }

    // Send Data's transfer has started and its outcome is not yet shown.
    bool isSending() const { return connection.isSending(); }

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;

    // Tab and Shift+Tab move between the regions in reading order: the surface (one stop; the
    // arrow keys move on it), then the pickers, the message boxes and the command buttons.
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

    //==============================================================================
    // Its parts, for tests and for the screenshots.
    MixerSection& getMixerSection() { return surface.getMixerSection(); }
    ControlSection& getControlSection() { return surface.getControlSection(); }
    CtModeComboBox& getModeBox() { return panel.getModeBox(); }
    CtPtclComboBox& getProtocolBox() { return panel.getProtocolBox(); }
    MapComboBox& getMessageBox() { return panel.getMessageBox(); }
    MapComboBox& getChannelBox() { return panel.getChannelBox(); }
    MapComboBox& getTypeBox() { return panel.getTypeBox(); }
    MapComboBox& getRotationBox() { return panel.getRotationBox(); }
    juce::Label& getMessageLabel() { return panel.getMessageLabel(); }
    juce::Label& getTypeLabel() { return panel.getTypeLabel(); }
    juce::Label& getChannelLabel() { return panel.getChannelLabel(); }
    juce::Label& getRotationLabel() { return panel.getRotationLabel(); }
    CommandButton& getSendButton() { return sendButton; }
    CommandButton& getSaveButton() { return saveButton; }
    CommandButton& getLoadButton() { return loadButton; }
    CommandButton& getConnectButton() { return connectButton; }
    CommandButton& getUpgradeButton() { return upgradeButton; }
    SurfaceSelection& getSurface() { return surface; }
    PictureButton& getNamePlate() { return namePlate; }
    PictureButton& getLogo() { return logo; }

    static const juce::Rectangle<int> logoArea;
    static const juce::Rectangle<int> namePlateArea;

private:
    class RegionTraverser;

    std::array<CommandButton*, 5> commandButtons() { return { &saveButton, &loadButton, &sendButton, &upgradeButton, &connectButton }; }
    void showCurrentMode(); // the pickers, labels and surface in line with the model, unchanged
    void announceMode();
    bool moveOnSurface (const juce::KeyPress& key);
    void selectControl (MappableButton& clicked);
    void showRevisitedStep (const std::optional<OrbiqPlus::StepPlace>& place);
    void switchLearn();

    OrbiqPlus& model;
    EditorState& state;

    juce::TooltipWindow tooltipWindow;
    SurfaceSelection surface;
    MessageBoxPanel panel;
    CommandButton saveButton { "Save File" };
    CommandButton loadButton { "Load File" };
    CommandButton sendButton { "Send Data" };
    CommandButton upgradeButton { "Firmware Upgrade" };
    CommandButton connectButton { "Connect" };
    SurfacePictures pictures;
    juce::Point<float> lastMousePosition;
    bool logoHovered = false;
    ActivityOverlay overlay;
    FocusRing focusRing { *this };
    PictureButton namePlate, logo;

    PromptGate gate { *this, prompts };
    MappingDocument document { model, gate };
    UnitActivity activity;

    // Last, so that a transfer's report reaches nothing already destroyed.
    UnitConnection connection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContentComponent)
};

} // namespace keyloom
