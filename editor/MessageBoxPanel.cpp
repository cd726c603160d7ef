/*
 * Shows what the selected control sends and writes picks back into it. Refreshing a box clears it,
 * refills it from the current mode's choices and selects the item that matches; the Mcp modes read
 * most of this from the model's table, while the Hui byte boxes read the control's own two bytes.
 * A pick enters through applyPick, which finds the box's edit method in boxRoles; that method
 * calls the control's setters, then refills the boxes whose contents depend on the change. Edits
 * turn an item's position back into a byte with the same lists that filled the box, so both sides
 * must keep using the same lists.
 */
#include "MessageBoxPanel.h"

#include "CodeLists.h"
#include "HuiVocabulary.h"
#include "SentHuiFunction.h"

#include <vector>

namespace keyloom
{

namespace
{
    // The Mcp message types the type box offers, by item; "4) null" only for the touch buttons and
    // the master touch.
    constexpr int typeNibbles[] = { 9, 0xB, 0xE, 0 };
    // Runs parallel to typeNibbles, position by position. The null item must stay last, because
    // controls that don't offer it are given just the first three.
    const char* const typeNames[] = { "1) Note", "2) CC", "3) Pitch Bend", "4) null" };

    constexpr const char* unnamedFunction = "(none)";

    bool offersNullType (int id) { return (id >= 41 && id <= 48) || id == 53; }

    // The bytes the Hui value boxes offer for a kind, by item.
    std::vector<int> value1Bytes (ControlKind kind)
    {
        switch (kind)
        {
            case ControlKind::Button:
            {
                std::vector<int> zones;

                // For buttons the item's position and its byte are the same number, 0 to 29.
                for (int zone = 0; zone < 30; ++zone)
                    zones.push_back (zone);

                return zones;
            }
            case ControlKind::Knob:
                return { 0x40 };
            case ControlKind::JogWheel:
                return { 0x0D };
            case ControlKind::Fader:
            case ControlKind::MasterFader:
                break;
        }

        // Both fader kinds leave the switch and share this list. refreshTypeBox finds the item by
        // dividing by 64, so these two bytes must stay in this order.
        return { 0x20, 0x40 };
    }

    std::vector<int> value2Bytes (ControlKind kind)
    {
        switch (kind)
        {
            case ControlKind::Button:
                return { 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47 };
            case ControlKind::Knob:
                return { 0, 1, 2, 3, 4, 5, 6, 7 };
            case ControlKind::JogWheel:
                return { 0x00, 0x40 };
            case ControlKind::Fader:
            case ControlKind::MasterFader:
                break;
        }

        return { 0, 1, 2, 3, 4, 5, 6, 7, 8 };
    }

    // Gives -1 for a byte that isn't in the list; the callers choose their own fallback for that.
    int indexOf (const std::vector<int>& bytes, int byte)
    {
        auto found = std::find (bytes.begin(), bytes.end(), byte);
        return found != bytes.end() ? (int) (found - bytes.begin()) : -1;
    }

    // Clamping makes position -1, which means nothing is selected, yield the first byte instead of
    // reading outside the list. The list must not be empty.
    int byteAt (const std::vector<int>& bytes, int index)
    {
        return bytes[(size_t) juce::jlimit (0, (int) bytes.size() - 1, index)];
    }

    // The format receives the position and then the byte, so "%2d) 0x%02X" turns byte 0x40 at
    // position 1 into " 1) 0x40". The byte also travels along as the item's value.
    void fillHuiBytes (MapComboBox& box, const std::vector<int>& bytes, const char* format)
    {
        for (size_t i = 0; i < bytes.size(); ++i)
            box.addItemWithValue (juce::String::formatted (format, (int) i, bytes[i]), bytes[i]);
    }

    // Item ids count from 1 and a combo box reports id 0 when nothing is selected, so an empty
    // selection comes out as -1.
    int selectedPosition (const juce::ComboBox& box) { return box.getSelectedId() - 1; }

    // In UserHui "value" is the position of the control's two bytes in its kind's vocabulary.
    void storeHuiFunction (MappableButton& control)
    {
        // Reads both bytes back from the control, so it has to run after setValue1 and setValue2,
        // not before.
        control.setValue (huiPositionOf (control.getKind(), control.getValue1(), control.getValue2()));
    }

    void showLabel (juce::Component& parent, juce::Label& label, const juce::String& text)
    {
        label.setText (text, juce::dontSendNotification);
        label.setColour (juce::Label::textColourId, juce::Colours::black);
        label.setJustificationType (juce::Justification::centred);
        parent.addAndMakeVisible (label);
    }
} // namespace

MessageBoxPanel::MessageBoxPanel (OrbiqPlus& modelToEdit, const SurfaceSelection& surfaceShown)
    : model (modelToEdit)
    , surface (surfaceShown)
    , modeBox (modelToEdit)
    , protocolBox (modelToEdit)
{
    setInterceptsMouseClicks (false, true);

    // The message editor's labels get the current mode's texts from showMode.
    showLabel (*this, protocolLabel, "Control Protocol");
    addAndMakeVisible (protocolBox);
    showLabel (*this, modeLabel, "Control Mode");
    addAndMakeVisible (modeBox);
    showLabel (*this, messageLabel, {});
    showLabel (*this, channelLabel, {});
    showLabel (*this, typeLabel, {});
    showLabel (*this, rotationLabel, "Rotation Pattern");
    // showLabel has just made this label visible. It and its box stay hidden until
    // refreshRotationBox finds a control to which rotation applies.
    rotationLabel.setVisible (false);

    for (auto* box : { &messageBox, &channelBox, &typeBox, &rotationBox })
        addAndMakeVisible (*box);

    rotationBox.setVisible (false);
}

void MessageBoxPanel::showMode()
{
    auto mode = model.getCurrentMode();

    protocolBox.setEnabled (isUserMode (mode));
    typeLabel.setText (isMcpMode (mode) ? "Msg Type" : "Value1", juce::dontSendNotification);
    channelLabel.setText (isMcpMode (mode) ? "Channel" : "Value2", juce::dontSendNotification);
    messageLabel.setText (mode == ControlMode::Mackie || mode == ControlMode::UserMcp ? "Message" : "Function", juce::dontSendNotification);
    // The protocol counts from 0 and the picker's ids from 1, so protocol 1 selects id 2, "2)
    // HUI". Without notification, showing the mode isn't taken for a pick.
    protocolBox.setSelectedId (model.getProtocol() + 1, juce::dontSendNotification);

    // Screen readers name each box by the label over it.
    const std::pair<juce::ComboBox*, juce::Label*> titled[] = {
        { &protocolBox, &protocolLabel },
        { &modeBox, &modeLabel },
        { &typeBox, &typeLabel },
        { &channelBox, &channelLabel },
        { &messageBox, &messageLabel },
        { &rotationBox, &rotationLabel },
    };

    // Has to follow the setText calls above, since the titles are copied from the labels' current
    // texts.
    for (auto [box, label] : titled)
        box->setTitle (label->getText());
}

// Four columns; rows of labels over rows of boxes, each row overlapping the last by a few pixels:
// the pickers, then the message editor.
void MessageBoxPanel::resized()
{
    constexpr int columnX[] = { 0, 118, 266, 474 };
    constexpr int columnWidth[] = { 110, 140, 200, 140 };
    // Row 1 starts at y 18 while row 0 reaches down to 22, an overlap of 4 pixels; the last row
    // spans 54 to 76.
    constexpr int rowStep = 18, rowHeight = 22;

    juce::Component* const rows[][4] = {
        { &protocolLabel, &modeLabel, nullptr, nullptr },
        { &protocolBox, &modeBox, nullptr, nullptr },
        { &typeLabel, &channelLabel, &messageLabel, &rotationLabel },
        { &typeBox, &channelBox, &messageBox, &rotationBox },
    };

    for (size_t row = 0; row < std::size (rows); ++row)
        for (size_t column = 0; column < std::size (columnX); ++column)
            if (auto* component = rows[row][column])
                component->setBounds (columnX[column], (int) row * rowStep, columnWidth[column], rowHeight);
}

// Looks up the slot for the control's id on the jog layer now shown, in the table of the current
// mode. The result is a copy, with a default entry standing in when the table has none, so callers
// needn't test for null but can't edit the table through it.
McpEntry MessageBoxPanel::entryOf (const MappableButton& control) const
{
    auto* entry = entryAt (model.getMcpTable (model.getCurrentMode()), slotOf (control.getControlId(), surface.getJogLayer()));
    return entry != nullptr ? *entry : McpEntry {};
}

// Rotation needs three things at once: the user Mcp mode, type CC (0xB) and a knob or a jog wheel
// half, the latter just on layer 0. The type is read from the model, so after a type edit this
// must be asked again.
bool MessageBoxPanel::rotationApplies (const MappableButton& control) const
{
    auto id = control.getControlId();
    auto knob = id >= 65 && id <= 72;
    auto jogWheel = surface.getJogLayer() == 0 && (id == 73 || id == 74);

    return model.getCurrentMode() == ControlMode::UserMcp && entryOf (control).typeNibble == 0xB && (knob || jogWheel);
}

//==============================================================================
void MessageBoxPanel::refreshBoxes (MappableButton& control)
{
    for (auto* box : { &channelBox, &typeBox, &messageBox, &rotationBox })
        refreshBox (*box, control);
}

// Each row ties a box to its refresh and edit methods through member pointers, so one static table
// serves every panel. A further box needs a row here and a larger count in the class.
const MessageBoxPanel::BoxRole MessageBoxPanel::boxRoles[] = {
    { &MessageBoxPanel::typeBox, &MessageBoxPanel::refreshTypeBox, &MessageBoxPanel::editType },
    { &MessageBoxPanel::channelBox, &MessageBoxPanel::refreshChannelBox, &MessageBoxPanel::editChannel },
    { &MessageBoxPanel::messageBox, &MessageBoxPanel::refreshMessageBox, &MessageBoxPanel::editMessage },
    { &MessageBoxPanel::rotationBox, &MessageBoxPanel::refreshRotationBox, &MessageBoxPanel::editRotation },
};

// Matches by address, not by content. The mode and protocol pickers have no row, so they yield
// null and callers leave them alone.
const MessageBoxPanel::BoxRole* MessageBoxPanel::roleOf (const juce::ComboBox& box) const
{
    for (const auto& role : boxRoles)
        if (&(this->*role.box) == &box)
            return &role;

    return nullptr;
}

// Clearing comes first because the refresh methods only append items. The control's caption is
// renewed here too, so an edit that refreshes a box also updates the caption.
void MessageBoxPanel::refreshBox (MapComboBox& box, MappableButton& control)
{
    box.clearItems();

    if (auto* role = roleOf (box))
        (this->*role->refresh) (control);

    control.refreshText();
}

void MessageBoxPanel::refreshTypeBox (MappableButton& control)
{
    auto mode = model.getCurrentMode();
    auto kind = control.getKind();

    if (isMcpMode (mode))
    {
        auto items = offersNullType (control.getControlId()) ? 4 : 3;

        for (int i = 0; i < items; ++i)
            typeBox.addItemWithValue (typeNames[i], typeNibbles[i]);

        // A type nibble that isn't in the table shows as the first item, Note.
        auto* found = std::find (std::begin (typeNibbles), std::end (typeNibbles), entryOf (control).typeNibble);
        typeBox.selectIndex (found != std::end (typeNibbles) ? (int) (found - std::begin (typeNibbles)) : 0);
    }
    else
    {
        auto bytes = value1Bytes (kind);
        fillHuiBytes (typeBox, bytes, "%2d) 0x%02X");

        auto value1 = control.getValue1();
        // Faders skip the list search: 0x20 / 64 gives item 0 and 0x40 / 64 gives item 1. The
        // other kinds look up the exact byte.
        auto index = kind == ControlKind::Fader || kind == ControlKind::MasterFader ? value1 / 64 : indexOf (bytes, value1);

        // A button whose byte isn't offered falls to item 29, the last zone; other kinds fall to
        // their first item.
        if (index < 0)
            index = kind == ControlKind::Button ? 29 : 0;

        // Outside the user Hui mode the box gets -1 instead of an item, though its list is still
        // filled.
        typeBox.selectIndex (mode == ControlMode::UserHui ? index : -1);
    }

    typeBox.setEnabled (isUserMode (mode));
}

void MessageBoxPanel::refreshChannelBox (MappableButton& control)
{
    auto mode = model.getCurrentMode();
    auto kind = control.getKind();

    if (isMcpMode (mode))
    {
        for (int channel = 1; channel <= 16; ++channel)
            channelBox.addItemWithValue (juce::String (channel), channel);

        // The low four bits of the status hold the channel counted from 0, which is also the
        // item's position: status 0x93 gives position 3, the item "4".
        channelBox.selectIndex (entryOf (control).status & 0x0F);
    }
    else
    {
        auto bytes = value2Bytes (kind);
        fillHuiBytes (channelBox, bytes, kind == ControlKind::Button ? "%d) 0x%02X" : "%2d) 0x%02X");

        auto index = indexOf (bytes, control.getValue2());

        // Unlike the type box, a button with an unknown second byte keeps -1 here; only the other
        // kinds fall back to the first item.
        if (index < 0 && kind != ControlKind::Button)
            index = 0;

        channelBox.selectIndex (mode == ControlMode::UserHui ? index : -1);
    }

    channelBox.setEnabled (isUserMode (mode));
}

void MessageBoxPanel::refreshMessageBox (MappableButton& control)
{
    auto mode = model.getCurrentMode();
    auto kind = control.getKind();
    auto layer = surface.getJogLayer();
    auto entry = entryOf (control);
    auto count = messageCount (mode, kind, layer);

    for (int i = 0; i < count; ++i)
    {
        // The names depend on the entry's type, which is why editType refills this box. The Mcp
        // modes pad the number on the right, so item 5 begins "5 ) " and item 12 begins "12) ".
        auto name = messageName (mode, kind, i, entry.typeNibble, layer);
        // A combo box drops an item without text, which would shift every later item.
        auto text = mode == ControlMode::ProTools ? (name.isEmpty() ? juce::String (unnamedFunction) : name)
                                                  : juce::String::formatted (isMcpMode (mode) ? "%-2d" : "%d", i) + ") " + name;
        // editMessage later reads this value back and hands it to setValue, so it has to be the
        // message's value and not its position in the list.
        messageBox.addItemWithValue (text, messageValue (mode, kind, i, layer));
    }

    auto id = control.getControlId();
    // For these controls the entry's data1 is itself the item's position: data1 2 selects the
    // third item. For the others messagePosition has to find the position from the control's
    // value.
    auto showsData1 = (id >= 41 && id <= 53) || id == 73 || id == 74 || (id >= 77 && id <= 89);

    // In the Hui modes the picker shows what the control's record sends.
    if (isHuiMode (mode))
        messageBox.selectIndex (sentFunctionPosition (model, id, kind));
    else if (showsData1)
        messageBox.selectIndex (entry.data1);
    else
        messageBox.selectIndex (messagePosition (mode, kind, control.getValue(), layer));

    messageBox.setEnabled (isUserMode (mode));
}

void MessageBoxPanel::refreshRotationBox (MappableButton& control)
{
    rotationBox.addItemWithValue ("1) Incremental", 64);
    rotationBox.addItemWithValue ("2) Numerical", 127);

    // The items are filled in even when the box ends up hidden, and the box and its label appear
    // and vanish together.
    auto applies = rotationApplies (control);
    rotationBox.setEnabled (applies);
    rotationBox.setVisible (applies);
    rotationLabel.setVisible (applies);
    // Only 64 counts as incremental; any other data2, a default entry's included, shows as "2)
    // Numerical".
    rotationBox.selectIndex (entryOf (control).data2 == 64 ? 0 : 1);
}

//==============================================================================
void MessageBoxPanel::applyPick (const juce::ComboBox& box, MappableButton& control)
{
    if (auto* role = roleOf (box))
    {
        // Lives until the end of this block, so that every setter call of the edit, also those on
        // the jog wheel's other half, falls within the one step.
        const OrbiqPlus::ScopedStep step (model, control.getControlId());
        (this->*role->edit) (control);
    }
}

// An edit the model refuses (a control missing from the map) changes nothing, which is all
// there is to do about it: the boxes are refreshed from the model either way.
void MessageBoxPanel::editType (MappableButton& control)
{
    auto position = selectedPosition (typeBox);

    if (model.getCurrentMode() == ControlMode::UserHui)
    {
        control.setValue1 (byteAt (value1Bytes (control.getKind()), position));
        storeHuiFunction (control);
    }
    else if (position >= 0 && position < (int) std::size (typeNibbles))
    {
        control.setType (typeNibbles[position]);

        // On the jog wheel the other half takes the same type, so the two don't drift apart;
        // elsewhere there may be no partner, hence the test.
        if (auto* partner = surface.jogPartner (control))
            partner->setType (typeNibbles[position]);
    }

    // The message list follows the new type or byte, and rotation applies to CC alone, so both
    // boxes are refilled once the setters have run.
    refreshBox (messageBox, control);
    refreshBox (rotationBox, control);
}

void MessageBoxPanel::editChannel (MappableButton& control)
{
    auto position = selectedPosition (channelBox);

    if (model.getCurrentMode() == ControlMode::UserHui)
    {
        control.setValue2 (byteAt (value2Bytes (control.getKind()), position));
        storeHuiFunction (control);
    }
    else
    {
        // Positions count from 0 and channels from 1, so the first item sets channel 1.
        control.setChannel (position + 1);

        if (auto* partner = surface.jogPartner (control))
            partner->setChannel (position + 1);
    }

    // In the user Hui mode a new second byte means another function. The rotation box needs no
    // refill, as the channel has no part in rotationApplies.
    refreshBox (messageBox, control);
}

void MessageBoxPanel::editMessage (MappableButton& control)
{
    auto value = messageBox.selectedValue();
    control.setValue (value);

    if (model.getCurrentMode() == ControlMode::UserHui)
    {
        // Here the value is a position in the kind's vocabulary. It is split into its two bytes,
        // and the type and channel boxes are refilled to show them.
        auto pair = huiPair (control.getKind(), value);
        control.setValue1 (pair.first);
        control.setValue2 (pair.second);
        storeHuiFunction (control);
        refreshBox (typeBox, control);
        refreshBox (channelBox, control);
        return;
    }

    auto* partner = surface.jogPartner (control);

    if (partner != nullptr)
        partner->setValue (value);

    // Asked after setValue, with the new message: the memory keeps a rotation for each pairing of
    // control and message. Where rotation doesn't apply, 127 is written, the value behind "2)
    // Numerical".
    auto rotation = rotationApplies (control) ? model.getKnobMemory().get (control.getControlId(), value) : 127;

    // Both halves of the jog wheel send the same message, so they keep the same rotation.
    for (auto* edited : { &control, partner })
        if (edited != nullptr)
            edited->setVelo (rotation);

    refreshBox (rotationBox, control);
}

void MessageBoxPanel::editRotation (MappableButton& control)
{
    // Other modes have no rotation to edit, so velo must stay untouched there.
    if (model.getCurrentMode() != ControlMode::UserMcp)
        return;

    // Id 1 is the incremental item; everything else, an empty selection too, becomes 127. These
    // values must agree with those in refreshRotationBox.
    auto rotation = rotationBox.getSelectedId() == 1 ? 64 : 127;
    control.setVelo (rotation);

    if (auto* partner = surface.jogPartner (control))
        partner->setVelo (rotation);
}

} // namespace keyloom
