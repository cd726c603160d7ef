#pragma once

#include <chrono>

namespace keyloom
{
/** Returns at the deadline, as close after it as the machine allows. A sleep on Linux ends up to
    about 100 µs late (timer slack, wake-up), so the last stretch is spent yielding instead, and
    hundreds of short waits do not add up. */
void waitUntil (std::chrono::steady_clock::time_point deadline);
} // namespace keyloom
