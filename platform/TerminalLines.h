#pragma once

#include <functional>
#include <juce_core/juce_core.h>

namespace keyloom
{
/** Reads standard input line by line on a thread of its own, so that a newcomer without hardware
    can type at a simulated unit. Callbacks run on that thread. */
class TerminalLines final : private juce::Thread
{
public:
    using LineCallback = std::function<void (const juce::String& line)>;

    /** onEnd runs once when the input ends (or cannot be read). */
    TerminalLines (LineCallback onLine, std::function<void()> onEnd = {});
    ~TerminalLines() override;

private:
    void run() override;

    LineCallback onLine;
    std::function<void()> onEnd;

    JUCE_DECLARE_NON_COPYABLE (TerminalLines)
};
} // namespace keyloom
