/*
 * Turns the bytes arriving on standard input into trimmed lines: its thread gathers them until a
 * newline completes one, hands that to onLine, and calls onEnd when the input ends.
 */
#include "TerminalLines.h"

#include "Terminal.h"

namespace keyloom
{
namespace
{
    constexpr int pollMs = 50;
}

TerminalLines::TerminalLines (LineCallback onLineToUse, std::function<void()> onEndToUse)
    : juce::Thread ("Terminal lines")
    , onLine (std::move (onLineToUse))
    , onEnd (std::move (onEndToUse))
{
    startThread();
}

TerminalLines::~TerminalLines()
{
    // Waits up to 1100 ms: two poll slices, plus a second for a callback still running.
    stopThread (2 * pollMs + 1000);
}

// Waits in short slices rather than blocks, so the thread can be stopped while nobody types.
void TerminalLines::run()
{
    std::string pending;

    while (! threadShouldExit())
    {
        char buffer[256];
        const auto got = terminal::readStandardInput (buffer, (int) sizeof (buffer), pollMs);

        if (got == 0)
            continue;

        if (got < 0)
            break;

        pending.append (buffer, (size_t) got);

        // One read may hold several lines or part of one: "ab\ncd" delivers "ab" and keeps "cd"
        // for the next read.
        for (auto end = pending.find ('\n'); end != std::string::npos; end = pending.find ('\n'))
        {
            if (onLine)
                onLine (juce::String (pending.substr (0, end)).trim());

            pending.erase (0, end + 1);
        }
    }

    if (! threadShouldExit() && onEnd)
        onEnd();
}
} // namespace keyloom
