/*
 * Keeps simulated time for the upgrade tests. waitUntil settles the units, asks the caller's
 * condition and then jumps to the next scheduled action or to the deadline, whichever comes first.
 * Time and the pending actions are touched only under the lock, as other threads may schedule or
 * ask for the time.
 */
#include "SimulatedClock.h"

namespace keyloom
{

namespace test
{
    SimulatedClock::SimulatedClock (std::function<void()> settle)
        : settleUnits (std::move (settle))
    {
    }

    void SimulatedClock::wait (int ms)
    {
        waitUntil (nullptr, ms);
    }

    bool SimulatedClock::waitUntil (const std::function<bool()>& done, int ms)
    {
        const auto deadline = now() + ms;

        for (;;)
        {
            settle();

            if (done != nullptr && done())
                return true;

            const std::lock_guard<std::mutex> guard (lock);

            if (nowMs >= deadline)
                return false;

            // With time at 100, an action due at 150 and a deadline of 500, time moves to 150;
            // settle() then runs the action before done is asked again.
            nowMs = pending.empty() ? deadline : juce::jmin (deadline, pending.begin()->first);
        }
    }

    SimulatedUnit::Scheduler SimulatedClock::scheduler()
    {
        return [this] (int delayMs, std::function<void()> action)
        {
            const std::lock_guard<std::mutex> guard (lock);
            // Actions due at the same moment run in the order they were scheduled.
            pending.emplace (nowMs + delayMs, std::move (action));
        };
    }

    juce::int64 SimulatedClock::now() const
    {
        const std::lock_guard<std::mutex> guard (lock);
        return nowMs;
    }

    // Runs what is due, in order, until the units are quiet and nothing more is due.
    void SimulatedClock::settle()
    {
        for (;;)
        {
            settleUnits();
            std::function<void()> action;

            {
                const std::lock_guard<std::mutex> guard (lock);

                if (pending.empty() || pending.begin()->first > nowMs)
                    return;

                action = std::move (pending.begin()->second);
                pending.erase (pending.begin());
            }

            // Runs with the lock released, because an action may schedule another and the mutex is
            // not recursive.
            action();
        }
    }
} // namespace test

} // namespace keyloom
