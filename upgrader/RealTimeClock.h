#pragma once

#include "UpgradeClock.h"

namespace keyloom
{
/** Waits on the real clock by blocking the calling thread: the device worker's, or a command-line
    tool's. Never the message thread's. */
class RealTimeClock final : public UpgradeClock
{
public:
    void wait (int ms) override;
    bool waitUntil (const std::function<bool()>& done, int ms) override;
};
} // namespace keyloom
