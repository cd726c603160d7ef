/*
 * Keeps one process-wide flag that a press of Ctrl+C sets and the program polls.
 */
#include "InterruptCatcher.h"

#include "native/ConsoleInterrupt.h"

#include <atomic>

namespace keyloom
{

namespace
{
    // Lock-free, so a signal handler may change it.
    std::atomic<bool> interrupted { false };
    static_assert (std::atomic<bool>::is_always_lock_free);
} // namespace

InterruptCatcher::InterruptCatcher (const char* notice)
{
    // Cleared before installing, so that a press caught right after the installation is not wiped
    // out.
    interrupted = false;
    consoleInterrupt::install (notice);
}

InterruptCatcher::~InterruptCatcher()
{
    consoleInterrupt::restore();
}

bool InterruptCatcher::wasInterrupted()
{
    return interrupted;
}

void InterruptCatcher::notePress()
{
    if (! interrupted.exchange (true))
        consoleInterrupt::writeNotice();
}

} // namespace keyloom
