#pragma once

#include "ControlTypes.h"

#include <juce_data_structures/juce_data_structures.h>

// The numeric properties of the controls of a map read from a file. A file holds them as text;
// each must be a decimal integer in the range that the model's own edits allow in the map's mode,
// so that whatever reaches a table or a transfer record fits its byte.
namespace MappingFileValues
{
// True when every numeric property present on any child of the map's "controls" is in range.
// Absent properties pass: they read as their defaults.
bool areRepresentable (const juce::ValueTree& map, ControlMode mode);

// Stores every numeric property present as its integer. Only for a map that is representable.
void storeAsIntegers (const juce::ValueTree& map);
} // namespace MappingFileValues
