#include "MessageLoopClock.h"

#include "PreciseWait.h"

#include <atomic>
#include <juce_events/juce_events.h>

namespace corvane
{
namespace
{
    using namespace std::chrono_literals;

    // How often the loop gets a round while the clock waits: a round finds the queue empty within
    // microseconds, so this only bounds how long a message waits.
    constexpr auto dispatchInterval = 4ms;

    // How often a flag is checked between rounds.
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

    // A wait of 0 ms still gives the loop its round.
    if (ms <= 0)
        dispatchPending (deadline);

    for (;;)
    {
        if (done != nullptr && done())
            return true;

        auto now = Clock::now();

        if (now >= deadline)
            return false;

        if (now - lastDispatch >= dispatchInterval)
        {
            dispatchPending (deadline);
            now = Clock::now();
        }

        const auto next = std::min (deadline, lastDispatch + dispatchInterval);
        keyloom::waitUntil (done != nullptr ? std::min (next, now + flagCheckInterval) : next);
    }
}

// A pass of JUCE's loop dispatches one message, and one that finds none sleeps 1 ms, which would
// stretch every short pump. A marker posted behind what is queued keeps the queue from running
// dry: the round ends when the marker comes through, or after its time on a busy queue.
void MessageLoopClock::dispatchPending (Clock::time_point deadline)
{
    auto* messageManager = juce::MessageManager::getInstance();
    const auto end = std::min (deadline, Clock::now() + longestRound);
    auto markerSeen = std::make_shared<std::atomic<bool>> (false);

    if (juce::MessageManager::callAsync ([markerSeen]
                                         { *markerSeen = true; }))
    {
        do
            messageManager->runDispatchLoopUntil (0);
        while (! *markerSeen && Clock::now() < end);
    }

    lastDispatch = Clock::now();
}
} // namespace corvane
