/*
 * Answers the terminal questions through POSIX calls, where a read of standard input polls for up
 * to the given time and then reads once, so that a caller can loop on the result: 0 means nothing
 * yet, a positive count means bytes, and -1 means the end of input or a failure.
 */
#include "../Terminal.h"

#include <cerrno>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace keyloom
{

namespace terminal
{
    juce::StringArray commandLineArguments (int argc, char* argv[])
    {
        juce::StringArray arguments;

        for (int i = 1; i < argc; ++i)
            arguments.add (juce::String::fromUTF8 (argv[i]));

        return arguments;
    }

    bool standardOutputIsTerminal() { return ::isatty (STDOUT_FILENO) != 0; }

    int standardOutputColumns()
    {
        winsize size {};

        if (standardOutputIsTerminal() && ::ioctl (STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
            return size.ws_col;

        return 80;
    }

    int readStandardInput (char* buffer, int size, int timeoutMs)
    {
        pollfd input { STDIN_FILENO, POLLIN, 0 };
        const auto ready = ::poll (&input, 1, timeoutMs);

        if (ready == 0 || (ready < 0 && errno == EINTR))
            return 0;

        if (ready < 0)
            return -1;

        // A closed pipe wakes poll too; read then gives 0, which becomes -1 below.
        const auto got = ::read (STDIN_FILENO, buffer, (size_t) size);

        if (got < 0 && errno == EINTR)
            return 0;

        return got > 0 ? (int) got : -1;
    }
} // namespace terminal

} // namespace keyloom
