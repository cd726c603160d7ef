#pragma once

#include "ControlTypes.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>

namespace keyloom
{

// Types and properties of the mapping tree: "modes" holds one "map" per mode, each "map" a
// "controls" node with one "control" per control id.
namespace MapIds
{
    inline const juce::Identifier modes { "modes" };
    inline const juce::Identifier current { "current" };
    inline const juce::Identifier map { "map" };
    inline const juce::Identifier mode { "mode" };
    inline const juce::Identifier name { "name" };
    inline const juce::Identifier protocol { "protocol" };
    inline const juce::Identifier controls { "controls" };
    inline const juce::Identifier control { "control" };
    inline const juce::Identifier id { "id" };
    inline const juce::Identifier kind { "kind" };
    inline const juce::Identifier type { "type" };
    inline const juce::Identifier chan { "chan" };
    inline const juce::Identifier value { "value" };
    inline const juce::Identifier value1 { "value1" };
    inline const juce::Identifier value2 { "value2" };
    inline const juce::Identifier velo { "velo" };
} // namespace MapIds

// The mode a map is for; a missing or unknown "mode" reads as Mackie.
ControlMode modeOfMap (const juce::ValueTree& map);

// The control of a map with that "id"; an invalid tree when there is none.
juce::ValueTree controlById (const juce::ValueTree& map, int id);

// Child number index of the map's "controls"; an invalid tree outside them.
juce::ValueTree controlAt (const juce::ValueTree& map, int index);

// A map's controls in their order, in one list per kind (indexed by ControlKind); an unknown
// "kind" counts as a button.
using ControlsByKind = std::array<juce::Array<juce::ValueTree>, controlKindCount>;
ControlsByKind splitByKind (const juce::ValueTree& map);

} // namespace keyloom
