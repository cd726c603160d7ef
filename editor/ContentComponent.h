#pragma once

#include "ActivityOverlay.h"
#include "CommandButton.h"
#include "ControlSection.h"
#include "DeviceWorker.h"
#include "EditorPrompts.h"
#include "MapComboBox.h"
#include "MixerSection.h"
#include "ModePickers.h"
#include "SurfacePictures.h"
#include "UnitFollower.h"

#include <functional>
#include <optional>

// The main window's content and the whole mapping editor: the surface picture of clickable
// controls, the mode and protocol pickers, the message editor of the selected control and the
// command buttons. Every change goes through the model's setters (by way of the selected
// MappableButton); the view keeps no mapping of its own.
class ContentComponent : public juce::Component, public juce::Button::Listener, public juce::ComboBox::Listener
{
public:
    explicit ContentComponent (OrbiqPlus& model);
    ~ContentComponent() override;

    // Brings the model's bound values in line with the current mode (changing the model as a mode
    // change does), then shows the mode.
    void stabilize_controls();
    MappableButton* selectedControl() const;
    void clearSelection();
    void refreshBox (MapComboBox& box, MappableButton& control);
    void refreshBoxes (MappableButton& control);
    void showExtender (bool extender);
    void showAbout();
    void updateJogPair();
    void showLayerButton();

    // Every box and file chooser the view opens; tests put scripted answers in their place.
    EditorPrompts prompts = EditorPrompts::windows();

    // Opens the firmware upgrade wizard for a product, as Firmware Upgrade does; tests put a
    // recorder in its place.
    std::function<void (int product)> openUpgradeWizard;

    // Listens to the input of the chosen unit's port (the input named like the chosen output),
    // closing the one listened to before; false when it cannot be opened. Connect calls it.
    bool listenToUnit();
    UnitFollower& getUnitFollower() { return unitFollower; }

    // Learn: a message from the unit selects the control that sends it, as a click would.
    void setLearning (bool on);
    bool isLearning() const { return learning; }

    // What Escape does before it may quit: ends learn; false when learn was off.
    bool endLearn();
    const juce::String& getHint() const { return overlay.getHint(); }

    // Whether the control's picture glows from a message the unit just sent.
    bool isLit (int controlId) const;

    // Loads a mapping file as Load File does once a file is chosen: a failure is shown in an alert,
    // and the editor then shows the current mode.
    void loadMappingFile (const juce::File& file);

    // A file handed over by a later start: loaded once no box or chooser is open, after asking
    // about edits that were neither saved nor sent. A later one replaces one still waiting.
    void openHandedOver (const juce::File& file);

    // What Escape and the close button do: quit at once, or with edits that were neither saved
    // nor sent, first ask whether to save them.
    void askToQuit (std::function<void()> quit);

    // A box, a chooser or another modal window is open, or a mapping is going out to the unit.
    bool isShowingPrompt() const;

    // Send Data's transfer has started and its outcome is not yet shown.
    bool isSending() const { return sending; }

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;

    //==============================================================================
    // Its parts, for tests and for the screenshots.
    MixerSection& getMixerSection() { return mixerSection; }
    ControlSection& getControlSection() { return controlSection; }
    CtModeComboBox& getModeBox() { return modeBox; }
    CtPtclComboBox& getProtocolBox() { return protocolBox; }
    MapComboBox& getMessageBox() { return messageBox; }
    MapComboBox& getChannelBox() { return channelBox; }
    MapComboBox& getTypeBox() { return typeBox; }
    MapComboBox& getRotationBox() { return rotationBox; }
    juce::Label& getMessageLabel() { return messageLabel; }
    juce::Label& getTypeLabel() { return typeLabel; }
    juce::Label& getChannelLabel() { return channelLabel; }
    juce::Label& getRotationLabel() { return rotationLabel; }
    CommandButton& getSendButton() { return sendButton; }
    CommandButton& getSaveButton() { return saveButton; }
    CommandButton& getLoadButton() { return loadButton; }
    CommandButton& getConnectButton() { return connectButton; }
    CommandButton& getUpgradeButton() { return upgradeButton; }

    static const juce::Rectangle<int> logoArea;
    static const juce::Rectangle<int> namePlateArea;

private:
    void showCurrentMode(); // the labels, pickers and surface in line with the model, unchanged
    void selectControl (MappableButton& clicked);
    MappableButton* surfaceButtonOf (int id) const; // null for 0 or an id no button is bound to
    void showRevisitedStep (const std::optional<OrbiqPlus::StepPlace>& place);
    void editType (MappableButton& control);
    void editChannel (MappableButton& control);
    void editMessage (MappableButton& control);
    void editRotation (MappableButton& control);

    void refreshTypeBox (MappableButton& control);
    void refreshChannelBox (MappableButton& control);
    void refreshMessageBox (MappableButton& control);
    void refreshRotationBox (MappableButton& control);

    // The other half of the jog wheel, which takes the same channel, message and rotation as the
    // edited half in jog layer 0; null where that does not apply.
    MappableButton* jogPartner (const MappableButton& control) const;
    bool rotationApplies (const MappableButton& control) const;
    McpEntry entryOf (const MappableButton& control) const;

    void connect();
    void unitHeard (const std::vector<UnitFollower::Heard>& heard);
    void learnFrom (const UnitFollower::Heard& heard);
    MappableButton* pictureOf (int controlId) const;
    void send();
    void sendShownMapping();
    void mappingSent (const juce::Result& result);
    void showSending (bool on); // the buttons that would touch the port are disabled meanwhile
    void save (std::function<void()> afterSaved = {});
    void load();

    // The prompts as the view opens them: while one is open the view takes no edits, and once it
    // closes the keyboard focus comes back to the view.
    void tell (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message);
    void ask (const juce::String& title, const juce::String& message, const juce::StringArray& buttons, int defaultButton, std::function<void (int)> answered);
    void chooseFile (bool saving, const juce::String& title, std::function<void (const juce::File&)> chosen);
    void promptOpened();
    void promptClosed();
    void takeFocusBack();

    // Runs then at once, or after asking whether to save first when there are unkept edits; then
    // does not run when the user cancels, or cancels the save.
    void whenEditsAreKept (const juce::String& title, const juce::String& goOnWithoutSaving, std::function<void()> then);
    void openWhenFree();

    // Visits the children of both sections in the order the listener and selection loops use:
    // the mixer section's child i, then the control section's child i.
    template <typename Visit>
    void forEachSurfaceChild (Visit visit) const;

    OrbiqPlus& model;
    EditorState& state;

    juce::TooltipWindow tooltipWindow;
    juce::Label protocolLabel, modeLabel, messageLabel, typeLabel, channelLabel, rotationLabel;
    CtModeComboBox modeBox;
    CtPtclComboBox protocolBox;
    MapComboBox messageBox, channelBox, typeBox, rotationBox;
    CommandButton saveButton { "Save File" };
    CommandButton loadButton { "Load File" };
    CommandButton sendButton { "Send Data" };
    CommandButton upgradeButton { "Firmware Upgrade" };
    CommandButton connectButton { "Connect" };
    SurfacePictures pictures;
    juce::Point<float> lastMousePosition;
    bool logoHovered = false;
    MixerSection mixerSection;
    ControlSection controlSection;

    int openPrompts = 0;
    juce::File lastFolder; // where the last file chooser ended, this run

    juce::File handedOverFile;
    struct Poll : juce::Timer
    {
        std::function<void()> tick;
        void timerCallback() override { tick(); }
    } handedOverPoll;

    UnitFollower unitFollower;
    ActivityOverlay overlay;
    bool learning = false;

    bool sending = false;
    std::function<void()> quitAfterSending; // a quit asked for while the mapping went out

    // Last, so that its thread has ended before anything a job's report could reach is destroyed.
    keyloom::DeviceWorker deviceWorker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContentComponent)
};
