#pragma once

#include <juce_core/juce_core.h>

namespace keyloom
{

// Whether a MIDI port name looks like an Orbiq controller's, ignoring case: it contains "Orbiq",
// or it contains both "corvane" and "midi". The device chooser offers only such ports.
bool isOrbiqPortName (const juce::String& name);

} // namespace keyloom
