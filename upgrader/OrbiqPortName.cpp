#include "OrbiqPortName.h"

bool isOrbiqPortName (const juce::String& name)
{
    if (name.containsIgnoreCase ("Orbiq"))
        return true;

    return name.containsIgnoreCase ("corvane") && name.containsIgnoreCase ("midi");
}
