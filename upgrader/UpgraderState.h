#pragma once

namespace keyloom
{
/** What every upgrade wizard of the process shares: the developer modes and the busy flag.
    Message thread only. */
struct UpgraderState
{
    bool busy = false; // device work runs: step buttons off, closing refused
    bool cancelRequested = false; // Escape: ends the waits of Connect and Enter and the chaining
    bool testMode = false; // T
    bool acceptAnyProduct = true; // O: Connect accepts any known product
    bool autoMode = false; // A: steps chain and questions are answered yes; never reset
    bool repeatMode = false; // S: repeated upgrades in auto mode
    int repeatCounter = 0; // upgrades completed in auto mode
    int osVersionIndex = 0; // the system's type code minus 0x200

    /** Test-mode port names count as upgrade-mode ports only while nothing runs automatically. */
    bool developerTestMode() const { return testMode && ! autoMode; }
};

UpgraderState& upgraderState();
} // namespace keyloom
