#pragma once

#include "ServerFetch.h"
#include "UpgradeClock.h"

#include <juce_core/juce_core.h>

namespace keyloom
{
class MidiPorts;

/** Where the upgrader finds its ports and how it waits. */
struct UpgradeEnvironment
{
    const MidiPorts& ports;
    UpgradeClock& clock;

    /** Whether flashing pauses 1 ms after every second message (see pacingWanted). */
    bool pacing;

    /** How long the firmware server is waited for. */
    ServerLimits serverLimits {};
};

/** True for Windows 10 and every system with a larger type code, Linux among them; earlier
    Windows versions and macOS send without pauses. */
bool pacingWanted (juce::SystemStats::OperatingSystemType type);

/** The system's and the virtual bus's ports, the message loop, and pacing for this system. */
const UpgradeEnvironment& standardUpgradeEnvironment();
} // namespace keyloom
