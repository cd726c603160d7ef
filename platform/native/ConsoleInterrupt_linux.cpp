#include "../InterruptCatcher.h"
#include "ConsoleInterrupt.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace keyloom
{

namespace
{
    struct sigaction previous = {};
    const char* noticeText = "";
    size_t noticeSize = 0;

    extern "C" void onInterrupt (int)
    {
        InterruptCatcher::notePress();
    }
} // namespace

namespace consoleInterrupt
{
    void install (const char* notice)
    {
        noticeText = notice;
        noticeSize = std::strlen (notice);

        struct sigaction action = {};
        action.sa_handler = onInterrupt;
        sigemptyset (&action.sa_mask);
        // A read or a wait that the press interrupts goes on, as under signal().
        action.sa_flags = SA_RESTART;
        sigaction (SIGINT, &action, &previous);
    }

    void restore()
    {
        sigaction (SIGINT, &previous, nullptr);
    }

    void writeNotice()
    {
        // write() is one of the few calls a signal handler may make; it must not change errno.
        const auto savedErrno = errno;
        [[maybe_unused]] const auto written = ::write (STDOUT_FILENO, noticeText, noticeSize);
        errno = savedErrno;
    }
} // namespace consoleInterrupt

} // namespace keyloom
