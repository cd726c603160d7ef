#pragma once

#include "ProductCatalogue.h"
#include "UpgradeEnvironment.h"

#include <functional>

// Putting units into firmware-upgrade mode and taking them out again.
namespace corvane
{
/** Asks the unit behind portName (a port or display name) to enter firmware-upgrade mode: up to
    3 attempts, each watching about 4 seconds for a port named with upgradePortText. True when
    such a port is seen, or when portName is already one. cancelled, checked between looks, ends
    the wait with false. */
bool enterUpgradeMode (const juce::String& portName,
                       ProductId product,
                       const std::function<bool()>& cancelled = {},
                       const UpgradeEnvironment& environment = standardUpgradeEnvironment());

/** Sends the reset command to every output that isUpgradeModePort accepts (developerTestMode as
    there), so those units return to normal operation. True when 50 ms later no output's name
    contains upgradePortText. */
bool releaseUnits (bool developerTestMode = false, const UpgradeEnvironment& environment = standardUpgradeEnvironment());
} // namespace corvane
