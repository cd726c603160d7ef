#include "MessageLoopClock.h"

#include "PreciseWait.h"

#include <juce_events/juce_events.h>

namespace corvane
{
namespace
{
    using namespace std::chrono_literals;

    // A pass of JUCE's loop that finds nothing to do sleeps 1 ms, which would stretch every 1 ms
    // pacing pump. So short pumps wait precisely and let the loop run only when it last ran this
    // long ago: pacing stays close to its floor and the loop is never held up for long.
    constexpr auto dispatchInterval = 5ms;

    // What a pass that finds nothing costs (its 1 ms sleep and the sleep's lateness).
    constexpr auto idlePassCost = 1200us;

    // How often a flag is checked while the remaining time is too short for a pass.
    constexpr auto flagCheckInterval = 200us;

    // A busy queue is served in rounds of about this length, so a flag is still seen soon.
    constexpr auto longestRound = 1ms;
} // namespace

void MessageLoopClock::pump (int ms)
{
    pumpUntil (nullptr, ms);
}

bool MessageLoopClock::pumpUntil (const std::function<bool()>& done, int ms)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds (ms);

    for (;;)
    {
        if (done != nullptr && done())
            return true;

        const auto now = Clock::now();

        if (now >= deadline)
            return false;

        if (deadline - now >= idlePassCost || now - lastDispatch >= dispatchInterval)
            dispatchPending (deadline);
        else
            keyloom::waitUntil (done != nullptr ? std::min (deadline, now + flagCheckInterval) : deadline);
    }
}

// Runs the loop until a pass finds nothing to do (each pass dispatches at most one message), the
// round has taken its time, or the deadline has come.
void MessageLoopClock::dispatchPending (Clock::time_point deadline)
{
    auto* messageManager = juce::MessageManager::getInstance();
    const auto end = std::min (deadline, Clock::now() + longestRound);

    for (;;)
    {
        const auto passStart = Clock::now();
        messageManager->runDispatchLoopUntil (0);
        const auto passEnd = Clock::now();

        if (passEnd - passStart >= 500us || passEnd >= end)
            break;
    }

    lastDispatch = Clock::now();
}
} // namespace corvane
