#pragma once

#include "OrbiqPlus.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace keyloom
{

// The position of a Hui message in the vocabulary of a kind (for knobs only the second byte
// counts); where none matches, the position the editor falls back to: 0 for buttons and knobs, 1
// for the jog wheel, 17 for the faders.
int huiPositionOf (ControlKind kind, int value1, int value2);

// One control of the surface picture: a button bound to the control's node in the current map. It
// shows the control's caption for the current mode, on itself or in a caption label beside it.
// Its setters are the model's, so an edit here changes the map and the tables exactly as a loaded
// file or the command-line tool would. The toggle state marks the selected control; only the main
// view sets it.
class MappableButton : public juce::TextButton
{
public:
    MappableButton (const juce::String& buttonName, OrbiqPlus& model);
    ~MappableButton() override;

    // Captions go to the label while one is set (the label belongs to the section).
    void setLabel (juce::Label* captionLabel);
    juce::Label* getLabel() const { return label; }

    int getControlId() const { return controlId; }
    void setControlId (int id) { controlId = id; }

    ControlKind getKind() const { return kind; }
    void setKind (ControlKind newKind) { kind = newKind; }

    // Binds to a control node and shows its caption. An invalid node leaves the button bound to
    // nothing: its id becomes 0, its properties read 0 and its setters change nothing.
    void bindControl (const juce::ValueTree& controlNode);

    // Shows the caption anew and tells screen readers when its title or value changed.
    virtual void refreshText();
    virtual juce::String getDisplayText() const;

    // What a screen reader says of the control: its place on the unit ("Strip 3 knob, Vantor"), and
    // what it sends in the current mode and jog layer, in the picture's words ("Controller 18 on
    // channel 1", "Note C(-1) on channel 1", "Pan.3").
    juce::String getPlaceTitle() const;
    juce::String getSpokenValue() const;

    // Public, so that tests read what a screen reader reads without a window.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // Space selects the control as Return and a click do.
    bool keyPressed (const juce::KeyPress& key) override;

    int getValue() const;
    int getValue1() const;
    int getValue2() const;

    // Each writes one property of the bound control and its byte in the model's tables, then shows
    // the new caption (setVelo changes no caption). A refusal changes nothing and is returned.
    juce::Result setValue (int value);
    juce::Result setType (int typeNibble);
    juce::Result setChannel (int channel);
    juce::Result setValue1 (int byte);
    juce::Result setValue2 (int byte);
    juce::Result setVelo (int data2);

private:
    class Handler;

    juce::Result refreshedAfter (const juce::Result& edit);
    const McpEntry* shownEntry (ControlMode mode) const;
    juce::String mcpCaption (ControlMode mode) const;
    void tellScreenReaders();

    OrbiqPlus& model;
    juce::Label* label = nullptr;
    int controlId = 0;
    ControlKind kind = ControlKind::Button;
    juce::ValueTree control;
    juce::String toldTitle, toldValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MappableButton)
};

} // namespace keyloom
