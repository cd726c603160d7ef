#pragma once

#include "ControlTypes.h"

#include <juce_data_structures/juce_data_structures.h>

namespace keyloom
{

// The numeric properties of the controls of a map read from a file. A file holds them as text;
// each must be a decimal integer in the range that the model's own edits allow in the map's mode,
// so that whatever reaches a table or a transfer record fits its byte.
namespace MappingFileValues
{
    // Fails unless every numeric property present on any child of the map's "controls" is in range,
    // naming the first that is not (`control 5: "chan" 17 is outside 1..16`). Absent properties pass:
    // they read as their defaults.
    juce::Result checkRanges (const juce::ValueTree& map, ControlMode mode);

    // Stores every numeric property present as its integer. Only for a map whose ranges passed.
    void storeAsIntegers (const juce::ValueTree& map);
} // namespace MappingFileValues

} // namespace keyloom
