#pragma once

#include <functional>

namespace corvane
{
/** How the upgrader waits. On the message thread every wait keeps the message loop running, so a
    window stays alive (MessageLoopClock); tests put a clock of their own in its place to run long
    time budgets quickly. The flashing engine waits only through its clock, so the clock decides
    which thread it can run on. */
class UpgradeClock
{
public:
    virtual ~UpgradeClock() = default;

    /** Keeps the message loop running for ms milliseconds; with 0 it handles what is queued. */
    virtual void pump (int ms) = 0;

    /** Keeps the message loop running until done() holds or ms milliseconds have passed; returns
        done(). done is checked often, so the caller goes on as soon as it holds. */
    virtual bool pumpUntil (const std::function<bool()>& done, int ms) = 0;
};
} // namespace corvane
