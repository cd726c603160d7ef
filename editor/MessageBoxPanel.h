#pragma once

#include "MapComboBox.h"
#include "ModePickers.h"
#include "SurfaceSelection.h"

namespace keyloom
{

// The labelled boxes under the surface: the mode and protocol pickers, and the message editor,
// whose four boxes show what the selected control sends (its type, channel, message and the
// knobs' rotation; in the Hui modes its two bytes and function) and write a pick through the
// control's setters. Clicks between the boxes go through to the view.
class MessageBoxPanel : public juce::Component
{
public:
    MessageBoxPanel (OrbiqPlus& model, const SurfaceSelection& surface);

    // The pickers and the labels' texts in line with the current mode.
    void showMode();

    // Fills the boxes for a control, then shows its caption anew.
    void refreshBoxes (MappableButton& control);

    // Writes a pick made in one of the boxes into the control, as one step of the history.
    void applyPick (const juce::ComboBox& box, MappableButton& control);

    std::array<juce::ComboBox*, 6> getBoxes() { return { &protocolBox, &modeBox, &messageBox, &channelBox, &typeBox, &rotationBox }; }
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

    void resized() override;

private:
    // What fills each of the message editor's boxes, and what writes a pick in it.
    struct BoxRole
    {
        MapComboBox MessageBoxPanel::*box;
        void (MessageBoxPanel::*refresh) (MappableButton&);
        void (MessageBoxPanel::*edit) (MappableButton&);
    };

    static const BoxRole boxRoles[4];
    const BoxRole* roleOf (const juce::ComboBox& box) const;

    void refreshBox (MapComboBox& box, MappableButton& control);
    void refreshTypeBox (MappableButton& control);
    void refreshChannelBox (MappableButton& control);
    void refreshMessageBox (MappableButton& control);
    void refreshRotationBox (MappableButton& control);

    void editType (MappableButton& control);
    void editChannel (MappableButton& control);
    void editMessage (MappableButton& control);
    void editRotation (MappableButton& control);

    bool rotationApplies (const MappableButton& control) const;
    McpEntry entryOf (const MappableButton& control) const;

    OrbiqPlus& model;
    const SurfaceSelection& surface;
    juce::Label protocolLabel, modeLabel, messageLabel, typeLabel, channelLabel, rotationLabel;
    CtModeComboBox modeBox;
    CtPtclComboBox protocolBox;
    MapComboBox messageBox, channelBox, typeBox, rotationBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MessageBoxPanel)
};

} // namespace keyloom
