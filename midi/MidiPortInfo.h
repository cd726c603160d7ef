#pragma once

#include <juce_core/juce_core.h>

namespace keyloom
{
/** One port as MidiPorts lists it; pass it back to MidiPorts to open that very port. */
struct MidiPortInfo
{
    juce::String name;

    /** Unique within its backend; stays the same when the port is renamed. */
    juce::String identifier;

    /** Position of the backend in the MidiPorts that listed the port. */
    int backend = -1;

    bool operator== (const MidiPortInfo& other) const
    {
        return name == other.name && identifier == other.identifier && backend == other.backend;
    }
};

/** Index of the first port named exactly name (case-sensitive), or -1. */
int indexOfPortNamed (const juce::Array<MidiPortInfo>& ports, const juce::String& name);

/** Index of the first port whose name equals name ignoring case, or -1. */
int indexOfPortNamedIgnoringCase (const juce::Array<MidiPortInfo>& ports, const juce::String& name);
} // namespace keyloom
