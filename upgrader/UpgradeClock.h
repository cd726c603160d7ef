#pragma once

#include <functional>

namespace keyloom
{
/** How the upgrader waits for a unit. Device work runs off the message thread, so a wait blocks
    its thread (RealTimeClock); tests put a clock of their own in its place to run long time
    budgets quickly. */
class UpgradeClock
{
public:
    virtual ~UpgradeClock() = default;

    /** Returns after ms milliseconds; with 0 at once. */
    virtual void wait (int ms) = 0;

    /** Returns once done() holds or ms milliseconds have passed, with done(). done is checked
        often, so the caller goes on as soon as it holds. */
    virtual bool waitUntil (const std::function<bool()>& done, int ms) = 0;
};
} // namespace keyloom
