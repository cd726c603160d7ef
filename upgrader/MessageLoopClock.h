#pragma once

#include "UpgradeClock.h"

#include <chrono>

namespace corvane
{
/** Waits on the real clock by running JUCE's message loop. */
class MessageLoopClock final : public UpgradeClock
{
public:
    void pump (int ms) override;
    bool pumpUntil (const std::function<bool()>& done, int ms) override;

private:
    using Clock = std::chrono::steady_clock;

    void dispatchPending (Clock::time_point deadline);

    Clock::time_point lastDispatch = Clock::now();
};
} // namespace corvane
