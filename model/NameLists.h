#pragma once

#include "ControlTypes.h"

namespace keyloom
{

// Names the editor shows for message numbers. A number outside a list gives the empty text.

// The Mcp function name of a note number: the Logic list in Logic, the Mackie list in every other mode.
juce::String mcpFunctionName (ControlMode mode, int number);

// Pitch class and octave: " C(-1)" for 0, "C#(4)" for 61, " G(9)" for 127.
juce::String noteName (int number);

// "--" for the controller numbers without a name.
juce::String controllerName (int number);

// Writable, "---" in every entry until the application writes them (message thread only).
juce::String pitchBendName (int number);
void setPitchBendName (int index, const juce::String& name); // ignores an index outside 0..127
constexpr int pitchBendNameCount = 128;

juce::String knobName (int index); // "Pan.1".."Pan.8"
juce::String faderName (int index); // "Vol.1".."Vol.8", "Pan.1".."Pan.8"
juce::String masterName (int index); // "Vol.M", "Tape Tspt"
juce::String jogName(); // "Tape Tspt"

// The ProTools function table, by code 0..118.
juce::String proToolsFunctionName (int code);

} // namespace keyloom
