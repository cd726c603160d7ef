/*
 * Judges a port name by its text alone, so prefixes or numbers around it do not matter.
 */
#include "OrbiqPortName.h"

namespace keyloom
{

bool isOrbiqPortName (const juce::String& name)
{
    if (name.containsIgnoreCase ("Orbiq"))
        return true;

    return name.containsIgnoreCase ("corvane") && name.containsIgnoreCase ("midi");
}

} // namespace keyloom
