#include "MappableButton.h"

#include "CodeLists.h"
#include "HuiVocabulary.h"
#include "MapTree.h"
#include "NameLists.h"
#include "SentHuiFunction.h"

namespace keyloom
{

namespace
{
    constexpr juce::uint32 defaultOnColour = 0xff87cefa;

    // Where no Hui pair matches, the caption and the function picker fall back to these positions.
    int unmatchedHuiPosition (ControlKind kind)
    {
        switch (kind)
        {
            case ControlKind::JogWheel:
                return 1;
            case ControlKind::Fader:
            case ControlKind::MasterFader:
                return 17;
            case ControlKind::Button:
            case ControlKind::Knob:
                break;
        }

        return 0;
    }
} // namespace

int huiPositionOf (ControlKind kind, int value1, int value2)
{
    auto position = huiPairPosition (kind, { (std::uint8_t) juce::jlimit (0, 255, value1), (std::uint8_t) juce::jlimit (0, 255, value2) });
    return position >= 0 ? position : unmatchedHuiPosition (kind);
}

MappableButton::MappableButton (const juce::String& buttonName, OrbiqPlus& modelToEdit)
    : juce::TextButton (buttonName)
    , model (modelToEdit)
{
    // The name is only the component's: the button shows no text until it is bound.
    setButtonText ({});
    setColour (juce::TextButton::buttonOnColourId, juce::Colour (defaultOnColour));
}

MappableButton::~MappableButton() = default;

void MappableButton::setLabel (juce::Label* captionLabel) { label = captionLabel; }

void MappableButton::bindControl (const juce::ValueTree& controlNode)
{
    control = controlNode;
    controlId = control[MapIds::id];
    refreshText();
}

void MappableButton::refreshText()
{
    if (label != nullptr)
        label->setText (getDisplayText(), juce::dontSendNotification);
    else
        setButtonText (getDisplayText());
}

juce::String MappableButton::getDisplayText() const
{
    auto mode = modeOfMap (model.getCurrentMap());

    // In the Hui modes the caption names what the control's record in the transfer sends.
    switch (mode)
    {
        case ControlMode::ProTools:
        case ControlMode::UserHui:
            return sentFunctionCaption (model, controlId, kind);
        case ControlMode::Mackie:
        case ControlMode::Logic:
        case ControlMode::UserMcp:
            break;
    }

    return mcpCaption (mode);
}

juce::String MappableButton::mcpCaption (ControlMode mode) const
{
    auto layer = model.getEditorState().jogLayer;
    auto* entry = entryAt (model.getMcpTable (mode), slotOf (controlId, layer));

    if (entry == nullptr)
        return {};

    switch (entry->typeNibble)
    {
        case 0:
            return {};
        case 0x9:
            if (mode == ControlMode::Logic)
                return codeName (mode, kind, codePosition (mode, kind, entry->data1, layer), layer);

            return noteName (entry->data1);
        case 0xB:
            return "CC" + juce::String (entry->data1);
        case 0xE:
            return "PB." + juce::String (entry->channel());
        default:
            break;
    }

    return "ErrMidiMsgType";
}

int MappableButton::getValue() const { return control[MapIds::value]; }
int MappableButton::getValue1() const { return control[MapIds::value1]; }
int MappableButton::getValue2() const { return control[MapIds::value2]; }

juce::Result MappableButton::refreshedAfter (const juce::Result& edit)
{
    if (edit.wasOk())
        refreshText();

    return edit;
}

juce::Result MappableButton::setValue (int value) { return refreshedAfter (model.setValue (control, value)); }
juce::Result MappableButton::setType (int typeNibble) { return refreshedAfter (model.setType (control, typeNibble)); }
juce::Result MappableButton::setChannel (int channel) { return refreshedAfter (model.setChannel (control, channel)); }
juce::Result MappableButton::setValue1 (int byte) { return refreshedAfter (model.setValue1 (control, byte)); }
juce::Result MappableButton::setValue2 (int byte) { return refreshedAfter (model.setValue2 (control, byte)); }
juce::Result MappableButton::setVelo (int data2) { return model.setVelo (control, data2); }

} // namespace keyloom
