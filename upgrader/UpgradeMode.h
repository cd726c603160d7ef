#pragma once

#include "MidiPortInfo.h"
#include "ProductCatalogue.h"
#include "UpgradeEnvironment.h"

#include <functional>

// Putting units into firmware-upgrade mode and taking them out again.
namespace keyloom
{
/** Asks the unit behind portName (a port or display name) to enter firmware-upgrade mode: up to
    3 attempts, each watching about 4 seconds for a port named with upgradePortText. True when
    such a port is seen, or when portName is already one. cancelled, checked between looks, ends
    the wait with false. */
bool enterUpgradeMode (const juce::String& portName,
                       ProductId product,
                       const std::function<bool()>& cancelled = {},
                       const UpgradeEnvironment& environment = standardUpgradeEnvironment());

/** The outputs that isUpgradeModePort accepts (developerTestMode as there). */
juce::Array<MidiPortInfo> listUpgradeModePorts (bool developerTestMode, const UpgradeEnvironment& environment);

/** The ports of after that are not in before: the units that entered upgrade mode in between.
    Ports are told apart by their identifiers, as units in upgrade mode share one name. */
juce::Array<MidiPortInfo> portsThatAppeared (const juce::Array<MidiPortInfo>& before, const juce::Array<MidiPortInfo>& after);

/** Sends the reset command to each of ports that is still listed in firmware-upgrade mode, so
    those units return to normal operation. True when 50 ms later none of them is listed with a
    name containing upgradePortText. */
bool releaseUnits (const juce::Array<MidiPortInfo>& ports, const UpgradeEnvironment& environment);

/** Releases every output listUpgradeModePorts gives. */
bool releaseAllUnits (bool developerTestMode = false, const UpgradeEnvironment& environment = standardUpgradeEnvironment());
} // namespace keyloom
