#include "../PreciseWait.h"

#include <thread>

namespace keyloom
{
namespace
{
    // A sleep ends up to about 100 µs late (timer slack, wake-up), so the last stretch is spent
    // yielding instead. A longer stretch costs more than it saves on a busy machine, where a
    // yield can give the core away.
    constexpr auto spinMargin = std::chrono::microseconds (100);
} // namespace

void waitUntil (std::chrono::steady_clock::time_point deadline)
{
    for (;;)
    {
        const auto left = deadline - std::chrono::steady_clock::now();

        if (left <= std::chrono::steady_clock::duration::zero())
            return;

        if (left > spinMargin)
            std::this_thread::sleep_for (left - spinMargin);
        else
            std::this_thread::yield();
    }
}
} // namespace keyloom
