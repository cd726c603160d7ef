/*
 * Blocks the calling thread until a steady-clock deadline, which changes to the system time do not
 * move; a negative time counts as 0.
 */
#include "RealTimeClock.h"

#include "PreciseWait.h"

#include <algorithm>
#include <chrono>

namespace keyloom
{
namespace
{
    using Clock = std::chrono::steady_clock;

    // How often a flag is checked while waiting for it.
    constexpr auto flagCheckInterval = std::chrono::microseconds (200);
} // namespace

void RealTimeClock::wait (int ms)
{
    keyloom::waitUntil (Clock::now() + std::chrono::milliseconds (std::max (ms, 0)));
}

bool RealTimeClock::waitUntil (const std::function<bool()>& done, int ms)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds (std::max (ms, 0));

    for (;;)
    {
        // Asked before the deadline is tested, so a wait of 0 ms still checks once and a flag set
        // during the last slice counts.
        if (done())
            return true;

        const auto now = Clock::now();

        if (now >= deadline)
            return false;

        keyloom::waitUntil (std::min (deadline, now + flagCheckInterval));
    }
}
} // namespace keyloom
