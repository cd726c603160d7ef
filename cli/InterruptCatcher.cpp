/*
 * The signal handler does no more than set a flag, which the program polls when it suits it.
 */
#include "InterruptCatcher.h"

#include <atomic>
#include <csignal>

namespace
{
// Lock-free, so the signal handler may set it.
std::atomic<bool> interrupted { false };
static_assert (std::atomic<bool>::is_always_lock_free);

extern "C" void noteInterrupt (int)
{
    interrupted = true;
}
} // namespace

InterruptCatcher::InterruptCatcher()
{
    // Cleared before the handler is installed, so that an earlier catcher's Ctrl+C does not count.
    interrupted = false;
    previous = std::signal (SIGINT, noteInterrupt);
}

InterruptCatcher::~InterruptCatcher()
{
    // SIG_ERR means that installing failed and is no handler to put back.
    std::signal (SIGINT, previous == SIG_ERR ? SIG_DFL : previous);
}

bool InterruptCatcher::wasInterrupted()
{
    return interrupted;
}
