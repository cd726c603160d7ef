#pragma once

#include <chrono>

namespace keyloom
{
/** Returns at the deadline, as close after it as the machine allows, so that hundreds of short
    waits in a row do not add up. */
void waitUntil (std::chrono::steady_clock::time_point deadline);
} // namespace keyloom
