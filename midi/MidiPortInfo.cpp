/*
 * Searches a port listing by name, front to back; both public functions share one loop and differ
 * only in the comparison they pass in.
 */
#include "MidiPortInfo.h"

namespace keyloom
{
namespace
{
    template <typename Equals>
    int indexOfFirst (const juce::Array<MidiPortInfo>& ports, Equals equals)
    {
        for (int i = 0; i < ports.size(); ++i)
            if (equals (ports.getReference (i).name))
                return i;

        return -1;
    }
} // namespace

int indexOfPortNamed (const juce::Array<MidiPortInfo>& ports, const juce::String& name)
{
    return indexOfFirst (ports, [&] (const juce::String& n)
                         { return n == name; });
}

// With ports "A", "Synth" and "synth", the name "synth" gives 1 here but 2 in the exact search.
int indexOfPortNamedIgnoringCase (const juce::Array<MidiPortInfo>& ports, const juce::String& name)
{
    return indexOfFirst (ports, [&] (const juce::String& n)
                         { return n.equalsIgnoreCase (name); });
}
} // namespace keyloom
