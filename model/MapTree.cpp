/*
 * Looks up controls in a mapping tree; the trees returned share the map's nodes, so setting a
 * property on one edits the map.
 */
#include "MapTree.h"

namespace keyloom
{

ControlMode modeOfMap (const juce::ValueTree& map)
{
    return controlModeFromText (map[MapIds::mode].toString());
}

juce::ValueTree controlById (const juce::ValueTree& map, int id)
{
    auto controls = map.getChildWithName (MapIds::controls);

    // The first of duplicate ids wins, and a missing id reads as 0.
    for (auto control : controls)
        if ((int) control[MapIds::id] == id)
            return control;

    return {};
}

juce::ValueTree controlAt (const juce::ValueTree& map, int index)
{
    return map.getChildWithName (MapIds::controls).getChild (index);
}

ControlsByKind splitByKind (const juce::ValueTree& map)
{
    ControlsByKind lists;

    // A map without a controls node has nothing to visit and leaves every list empty.
    for (auto control : map.getChildWithName (MapIds::controls))
        lists[(size_t) controlKindFromText (control[MapIds::kind].toString())].add (control);

    return lists;
}

} // namespace keyloom
