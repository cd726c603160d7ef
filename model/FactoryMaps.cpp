/*
 * Builds one value tree map per mode and fills it with factory defaults. buildMap lays out a
 * control for each id with placeholder values, then resetContent restores the tables behind the
 * mode and overwrites those placeholders. A reset takes the same path inside a ScopedStep, whose
 * recorder makes the property changes undoable.
 */
#include "FactoryDefaults.h"
#include "OrbiqPlusImpl.h"

namespace keyloom
{

void OrbiqPlus::buildDefaultMaps()
{
    // A repeated call leaves the existing maps, and the edits in them, alone.
    if (impl->modesTree.getNumChildren() > 0)
        return;

    for (int mode = 0; mode < controlModeCount; ++mode)
        impl->modesTree.appendChild (buildMap (static_cast<ControlMode> (mode)), nullptr);

    // Comes after the loop, since the current map is looked up among the children just added.
    setCurrentMode (ControlMode::Mackie);
    refreshProtocol();
}

juce::ValueTree OrbiqPlus::buildMap (ControlMode mode)
{
    juce::ValueTree map { MapIds::map };
    map.setProperty (MapIds::mode, toText (mode), nullptr);
    map.setProperty (MapIds::name, displayName (mode), nullptr);
    map.setProperty (MapIds::protocol, static_cast<int> (protocolOf (mode)), nullptr);

    auto controls = map.getOrCreateChildWithName (MapIds::controls, nullptr);
    controls.removeAllChildren (nullptr);

    for (int id = firstControlId; id <= lastControlId; ++id)
    {
        juce::ValueTree control { MapIds::control };
        control.setProperty (MapIds::id, id, nullptr);
        control.setProperty (MapIds::kind, toText (kindOfId (id)), nullptr);
        control.setProperty (MapIds::type, juce::String(), nullptr);
        control.setProperty (MapIds::chan, 1, nullptr);
        control.setProperty (MapIds::value, 0, nullptr);
        control.setProperty (MapIds::value1, 0, nullptr);
        control.setProperty (MapIds::value2, 0, nullptr);
        control.setProperty (MapIds::velo, 127, nullptr);
        controls.appendChild (control, nullptr);
    }

    resetContent (map);
    return map;
}

void OrbiqPlus::resetMap (juce::ValueTree map)
{
    // Opened before the reset because its constructor copies the table bytes as they were; its
    // destructor compares them with the new ones to make the undo step.
    const ScopedStep step (*this, 0);
    resetContent (map);
}

void OrbiqPlus::resetContent (juce::ValueTree map)
{
    auto mode = modeOfMap (map);

    if (isMcpMode (mode))
    {
        impl->knobMemory.reset();
        // Refills every Mcp table, whichever Mcp mode the map belongs to.
        impl->mcpTables.fill (factoryMcpTable());
    }
    else if (mode == ControlMode::UserHui)
    {
        impl->userHuiTables.reset();
    }

    // Fetched after the refill, because the defaults below are computed from its entries.
    const auto& table = getMcpTable (mode);

    // The map holds the jog wheel's own messages (those of jog layer 0) whichever layer is being
    // edited; the other layers' messages belong to the ids 86..89.
    for (auto control : map.getChildWithName (MapIds::controls))
    {
        auto defaults = controlDefaults (mode, control[MapIds::id], table, 0, 0);
        control.setProperty (MapIds::value1, defaults.value1, impl->recorder);
        control.setProperty (MapIds::value2, defaults.value2, impl->recorder);
        control.setProperty (MapIds::value, defaults.value, impl->recorder);
        control.setProperty (MapIds::type, defaults.type, impl->recorder);
        control.setProperty (MapIds::chan, defaults.chan, impl->recorder);
        control.setProperty (MapIds::velo, defaults.velo, impl->recorder);
    }
}

} // namespace keyloom
