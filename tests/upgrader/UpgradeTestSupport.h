#pragma once

#include "FlashEngine.h"
#include "MidiPorts.h"
#include "SimulatedClock.h"
#include "SimulatedUnit.h"
#include "UpgradeEnvironment.h"
#include "UpgradeMode.h"

#include <gtest/gtest.h>

namespace keyloom
{

namespace test
{
    constexpr int waitMs = 5000;

    /** Keeps what the flashing sequence shows. */
    struct RecordingListener : public FlashEngine::Listener
    {
        void flashProgress (int done, int total) override { progress.push_back ({ done, total }); }
        void flashStatus (const juce::String& text) override { statuses.add (text); }

        struct Progress
        {
            int done, total;
        };

        std::vector<Progress> progress;
        juce::StringArray statuses;
    };

    /** Simulated units on a private bus, whose delays, like the upgrader's waits, run on a simulated
    clock. */
    struct SimulatedUnits : public ::testing::Test
    {
        VirtualMidiBus bus;
        MidiPorts ports { { &bus } };
        std::vector<SimulatedUnit*> units;
        SimulatedClock clock { [this]
                               {
                                   for (auto* unit : units)
                                       ASSERT_TRUE (unit->waitUntilIdle (waitMs));
                               } };
        UpgradeEnvironment environment { ports, clock, true };

        std::unique_ptr<SimulatedUnit> makeUnit (UnitModel model, std::vector<UpgradeFault> faults = {})
        {
            auto unit = std::make_unique<SimulatedUnit> (model, bus);
            unit->setScheduler (clock.scheduler());
            unit->setUpgradeFaults (std::move (faults));
            units.push_back (unit.get());
            return unit;
        }

        /** Unlists a unit that the test destroys before its end. */
        void forget (const SimulatedUnit& unit)
        {
            units.erase (std::remove (units.begin(), units.end(), &unit), units.end());
        }
    };
} // namespace test

} // namespace keyloom
