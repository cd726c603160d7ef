/*
 * Shows one control of the map as a button and passes edits of it to the model. Binding stores the
 * control's node and id; the caption and the spoken value are then worked out afresh from the
 * model's current mode, jog layer and tables. The Hui modes take the caption from the function
 * sent, the others from the table entry in the control's slot. An edit that succeeds refreshes the
 * caption, and the refresh notifies screen readers only of what has changed.
 */
#include "MappableButton.h"

#include "CodeLists.h"
#include "ControlPlaces.h"
#include "HuiVocabulary.h"
#include "MapTree.h"
#include "NameLists.h"
#include "ScreenReader.h"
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
    // Clamped before the cast, which would otherwise wrap: 300 becomes 255 and not 44.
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

// Only stores the pointer and moves no text, so set the label before the first bind; a caption
// already on the button would stay there.
void MappableButton::setLabel (juce::Label* captionLabel) { label = captionLabel; }

void MappableButton::bindControl (const juce::ValueTree& controlNode)
{
    control = controlNode;
    // The id is copied because the caption, title and spoken value all look things up by it; it
    // must be set before the refresh.
    controlId = control[MapIds::id];
    refreshText();
}

void MappableButton::refreshText()
{
    if (label != nullptr)
        label->setText (getDisplayText(), juce::dontSendNotification);
    else
        setButtonText (getDisplayText());

    tellScreenReaders();
}

void MappableButton::tellScreenReaders()
{
    // Compared with the title last announced, so that repeated refreshes stay silent. The new one
    // is stored before the notification goes out.
    if (auto title = getPlaceTitle(); title != toldTitle)
    {
        toldTitle = title;
        ScreenReader::titleChanged (*this);
    }

    if (auto value = getSpokenValue(); value != toldValue)
    {
        toldValue = value;
        ScreenReader::valueChanged (*this);
    }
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

const McpEntry* MappableButton::shownEntry (ControlMode mode) const
{
    // The slot depends on the jog layer as well as the id, so the same control can show another
    // entry once the layer changes. The result can be null, and both callers check for it.
    return entryAt (model.getMcpTable (mode), slotOf (controlId, model.getEditorState().jogLayer));
}

juce::String MappableButton::mcpCaption (ControlMode mode) const
{
    auto layer = model.getEditorState().jogLayer;
    auto* entry = shownEntry (mode);

    if (entry == nullptr)
        return {};

    switch (entry->typeNibble)
    {
        case 0:
            return {};
        case 0x9:
            // In Logic mode the note number stands for a function: it is looked up as a position
            // in the list for this kind and layer, and that position is named. The other modes
            // show the note itself.
            if (mode == ControlMode::Logic)
                return codeName (mode, kind, codePosition (mode, kind, entry->data1, layer), layer);

            return noteName (entry->data1);
        case 0xB:
            return "CC" + juce::String (entry->data1);
        case 0xE:
            return "PB." + juce::String (entry->channel());
        default:
            // Any other message type falls through to the error caption; a nibble of 0xC, for
            // example, shows ErrMidiMsgType.
            break;
    }

    return "ErrMidiMsgType";
}

juce::String MappableButton::getPlaceTitle() const { return ControlPlaces::titleOf (controlId, model.getEditorState().extenderSelected); }

// The caption's words, with what the picture leaves to the eye spelled out: the kind of message
// and its channel.
juce::String MappableButton::getSpokenValue() const
{
    const auto mode = modeOfMap (model.getCurrentMap());
    const auto caption = getDisplayText().trim();

    // The Hui caption already names the function, so no message kind or channel is added.
    if (isHuiMode (mode))
        return caption.isNotEmpty() ? caption : "No function";

    const auto* entry = shownEntry (mode);

    // Both cases leave the picture's caption empty, which would give a screen reader nothing to
    // say.
    if (entry == nullptr || entry->typeNibble == 0)
        return "Sends nothing";

    const auto onChannel = " on channel " + juce::String (entry->channel());

    switch (entry->typeNibble)
    {
        case 0x9:
            // A Logic caption is a function name, so the word Note goes only before real note
            // names.
            return (mode == ControlMode::Logic ? caption : "Note " + caption) + onChannel;
        case 0xB:
            return "Controller " + juce::String (entry->data1) + onChannel;
        case 0xE:
            return "Pitch bend" + onChannel;
        default:
            break;
    }

    return caption;
}

// A button whose title names its place and whose value is what it sends; pressing it selects it.
class MappableButton::Handler : public juce::AccessibilityHandler
{
public:
    // Press goes through triggerClick, so the button's listeners hear it just as they hear a mouse
    // click. The value object only refers to the button and asks it for the text at each reading.
    explicit Handler (MappableButton& buttonToRead)
        : juce::AccessibilityHandler (buttonToRead,
                                      juce::AccessibilityRole::button,
                                      juce::AccessibilityActions()
                                          .addAction (juce::AccessibilityActionType::press, [&buttonToRead]
                                                      { buttonToRead.triggerClick(); })
                                          .addAction (juce::AccessibilityActionType::focus, [&buttonToRead]
                                                      { buttonToRead.grabKeyboardFocus(); }),
                                      { std::make_unique<Value> (buttonToRead) })
        , button (buttonToRead)
    {
    }

    juce::String getTitle() const override { return button.getPlaceTitle(); }

    juce::AccessibleState getCurrentState() const override
    {
        // The toggle state marks the selected control, so it is reported as selected and not as a
        // switch that is on.
        auto state = juce::AccessibilityHandler::getCurrentState().withSelectable();
        return button.getToggleState() ? state.withSelected() : state;
    }

private:
    struct Value : public juce::AccessibilityTextValueInterface
    {
        explicit Value (const MappableButton& buttonToRead)
            : button (buttonToRead) {}

        bool isReadOnly() const override { return true; }
        juce::String getCurrentValueAsString() const override { return button.getSpokenValue(); }
        void setValueAsString (const juce::String&) override {}

        const MappableButton& button;
    };

    MappableButton& button;
};

std::unique_ptr<juce::AccessibilityHandler> MappableButton::createAccessibilityHandler() { return std::make_unique<Handler> (*this); }

bool MappableButton::keyPressed (const juce::KeyPress& key)
{
    // Only the key code is compared, so Space counts with modifier keys held too. A disabled
    // button leaves the key to the base class.
    if (isEnabled() && key.isKeyCode (juce::KeyPress::spaceKey))
    {
        triggerClick();
        return true;
    }

    return juce::TextButton::keyPressed (key);
}

// These three read the node at each call, so they follow edits made elsewhere, unlike the id,
// which is copied when binding.
int MappableButton::getValue() const { return control[MapIds::value]; }
int MappableButton::getValue1() const { return control[MapIds::value1]; }
int MappableButton::getValue2() const { return control[MapIds::value2]; }

// The edit has already run when this is called, as its result is the argument. The caption is
// rebuilt only on success, and the result is handed on unchanged for the caller to report.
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
