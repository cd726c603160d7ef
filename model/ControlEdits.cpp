/*
 * Edits one control of the current map, keeping its tree properties in step with the table of the
 * current mode. The setters check the new value, let findEditTarget resolve the control and its
 * Mcp entry, then write the entry, if there is one, and the property. Their range and target
 * checks come before the writes, so an edit refused there changes neither.
 */
#include "OrbiqPlusImpl.h"

namespace keyloom
{

namespace
{
    // Stored values of the jog directions in the Hui modes, by layer and direction.
    constexpr int proToolsJogValues[jogLayerCount][2] = { { 17, 17 }, { 87, 89 }, { 90, 86 } };
    constexpr int userHuiJogValues[jogLayerCount][2] = { { 0, 1 }, { 54, 20 }, { 14, 61 } };

    juce::Result outsideRange (const juce::String& what, int value, int lowest, int highest)
    {
        return juce::Result::fail (what + " " + juce::String (value) + " is outside " + juce::String (lowest) + ".."
                                   + juce::String (highest));
    }

    bool isDataByte (int value) { return value >= 0 && value <= 127; }
} // namespace

// The control an edit changes and the Mcp entry it writes (null when it writes none).
struct OrbiqPlus::EditTarget
{
    juce::Result result;
    int id = 0;
    McpEntry* entry = nullptr;
};

OrbiqPlus::EditTarget OrbiqPlus::findEditTarget (const juce::ValueTree& control, bool writesMcpEntry)
{
    // Reading this before the validity check works because an invalid tree yields a void var,
    // which converts to 0.
    int id = control[MapIds::id];

    if (! control.isValid() || ! isControlId (id))
        return { juce::Result::fail ("Not a control of the surface") };

    // The entry stays null here, and the setters take that as the sign to write the tree only.
    if (! writesMcpEntry)
        return { juce::Result::ok(), id };

    auto layer = impl->editorState.jogLayer;
    // The slot depends on the jog layer being edited, so outside layer 0 an edit of a jog wheel id
    // lands in that layer's slot.
    auto* entry = entryAt (mcpTableOf (getCurrentMode()), slotOf (id, layer));

    if (entry == nullptr)
        return { outsideRange ("Jog layer", layer, 0, jogLayerCount - 1) };

    return { juce::Result::ok(), id, entry };
}

juce::ValueTree OrbiqPlus::getControl (int id) const { return controlById (impl->currentMap, id); }

juce::Result OrbiqPlus::setValue (juce::ValueTree control, int value)
{
    auto mode = getCurrentMode();

    // In the Hui modes "value" is a position, and -1 stands for a pair found nowhere.
    auto lowest = isHuiMode (mode) ? -1 : 0;

    if (value < lowest || value > 127)
        return outsideRange ("Value", value, lowest, 127);

    auto target = findEditTarget (control, isMcpMode (mode));

    if (target.result.failed())
        return target.result;

    // The cast cannot meet -1: that value passes the range check only in the Hui modes, where the
    // entry is null.
    if (target.entry != nullptr)
        target.entry->data1 = (std::uint8_t) value;

    // Only the property change is handed the recorder; the table byte above is written directly.
    control.setProperty (MapIds::value, value, impl->recorder);
    return juce::Result::ok();
}

juce::Result OrbiqPlus::setType (juce::ValueTree control, int typeNibble)
{
    auto type = messageTypeOfNibble (typeNibble);

    if (! type.has_value())
        return juce::Result::fail ("Type nibble " + juce::String (typeNibble) + " is not one of 0, 9, 11, 14");

    auto target = findEditTarget (control, isMcpMode (getCurrentMode()));

    if (target.result.failed())
        return target.result;

    if (auto* entry = target.entry)
    {
        entry->typeNibble = (std::uint8_t) typeNibble;
        // The low nibble holds the channel and must survive a change of type: nibble 11 on status
        // 0x93 gives 0xB3.
        entry->status = (std::uint8_t) ((typeNibble << 4) | (entry->status & 0x0F));
    }

    control.setProperty (MapIds::type, toText (*type), impl->recorder);
    return juce::Result::ok();
}

juce::Result OrbiqPlus::setChannel (juce::ValueTree control, int channel)
{
    if (channel < 1 || channel > 16)
        return outsideRange ("Channel", channel, 1, 16);

    auto target = findEditTarget (control, isMcpMode (getCurrentMode()));

    if (target.result.failed())
        return target.result;

    // Channels count from 1 but are stored from 0, and the type in the high nibble is kept:
    // channel 10 on status 0xB0 gives 0xB9.
    if (auto* entry = target.entry)
        entry->status = (std::uint8_t) ((entry->status & 0xF0) | (channel - 1));

    control.setProperty (MapIds::chan, channel, impl->recorder);
    return juce::Result::ok();
}

juce::Result OrbiqPlus::setValue1 (juce::ValueTree control, int byte) { return setHuiByte (control, 1, byte); }
juce::Result OrbiqPlus::setValue2 (juce::ValueTree control, int byte) { return setHuiByte (control, 2, byte); }

juce::Result OrbiqPlus::setHuiByte (juce::ValueTree control, int which, int byte)
{
    if (! isDataByte (byte))
        return outsideRange ("Value" + juce::String (which), byte, 0, 127);

    // These bytes have no place in an Mcp entry, so none is requested in any mode.
    auto target = findEditTarget (control, false);

    if (target.result.failed())
        return target.result;

    // Only UserHui keeps pairs in a table. A control without one is refused before its property
    // changes, so the tree never shows a byte that the table did not take.
    if (getCurrentMode() == ControlMode::UserHui && ! impl->userHuiTables.setPairByte (target.id, which, byte))
        return juce::Result::fail ("Control " + juce::String (target.id) + " has no UserHui pair");

    control.setProperty (which == 1 ? MapIds::value1 : MapIds::value2, byte, impl->recorder);
    return juce::Result::ok();
}

juce::Result OrbiqPlus::setVelo (juce::ValueTree control, int data2)
{
    if (! isDataByte (data2))
        return outsideRange ("Velo", data2, 0, 127);

    // Mackie and Logic have Mcp entries too, but their data2 stays as it is; there the edit
    // reaches only the knob memory and the property.
    auto target = findEditTarget (control, getCurrentMode() == ControlMode::UserMcp);

    if (target.result.failed())
        return target.result;

    // The memory receives data2 together with the control's present value, in every mode, and only
    // once the target is known to be good.
    impl->knobMemory.set (target.id, control[MapIds::value], data2);

    if (target.entry != nullptr)
        target.entry->data2 = (std::uint8_t) data2;

    control.setProperty (MapIds::velo, data2, impl->recorder);
    return juce::Result::ok();
}

int OrbiqPlus::jogValue (int layer, int direction) const
{
    auto id = jogIdAt (layer, direction);

    // This guard also protects the array lookups below, which do not check layer or direction
    // themselves.
    if (id < 0)
        return -1;

    // The Hui modes answer with constants whatever has been edited: ProTools, layer 2, direction 0
    // gives 90. The Mcp modes leave the switch and read data1 from the table.
    switch (getCurrentMode())
    {
        case ControlMode::ProTools:
            return proToolsJogValues[layer][direction];
        case ControlMode::UserHui:
            return userHuiJogValues[layer][direction];
        case ControlMode::Mackie:
        case ControlMode::Logic:
        case ControlMode::UserMcp:
            break;
    }

    auto* entry = entryAt (getMcpTable (getCurrentMode()), slotOf (id, layer));
    return entry != nullptr ? entry->data1 : -1;
}

} // namespace keyloom
