#include "UpgradeEnvironment.h"

#include "MidiPorts.h"
#include "RealTimeClock.h"

namespace keyloom
{
bool pacingWanted (juce::SystemStats::OperatingSystemType type)
{
    // Windows 10 and every later type code, Linux included.
    return (int) type - 0x200 >= 7;
}

const UpgradeEnvironment& standardUpgradeEnvironment()
{
    static RealTimeClock clock;
    static const UpgradeEnvironment environment { MidiPorts::getInstance(), clock, pacingWanted (juce::SystemStats::getOperatingSystemType()) };
    return environment;
}
} // namespace keyloom
