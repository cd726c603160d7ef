#pragma once

#include "SimulatedUnit.h"
#include "UpgradeClock.h"

#include <map>
#include <mutex>

namespace keyloom
{

namespace test
{
    /** An upgrade clock whose time only moves when the upgrader waits, and then at once to the next
    moment something can happen: a scheduled action of a simulated unit or the wait's end. Before
    time moves, settle() must return only when the units have handled everything sent to them and
    their answers have arrived, so a run gives the same result however slow the machine is. */
    class SimulatedClock final : public UpgradeClock
    {
    public:
        explicit SimulatedClock (std::function<void()> settleUnits);

        void wait (int ms) override;
        bool waitUntil (const std::function<bool()>& done, int ms) override;

        /** Give this to each simulated unit so its delays run on this clock. */
        SimulatedUnit::Scheduler scheduler();

        /** Milliseconds since the clock was made. */
        juce::int64 now() const;

    private:
        void settle();

        const std::function<void()> settleUnits;

        mutable std::mutex lock;
        juce::int64 nowMs = 0;
        std::multimap<juce::int64, std::function<void()>> pending;
    };
} // namespace test

} // namespace keyloom
