/*
 * Holds the waiting and tool-running helpers that need no system-specific code, with waitForExit()
 * built on the polling in waitUntil().
 */
#include "ChildProgram.h"

namespace keyloom
{

bool ChildProgram::waitForExit (int timeoutMs)
{
    return waitUntil ([this]
                      { return ! isRunning(); },
                      timeoutMs);
}

bool ChildProgram::exitedCleanly() const
{
    return exitCode() == 0;
}

// An empty result can mean that the tool did not start, ran out of time or wrote nothing.
juce::String runTool (const juce::StringArray& command, int timeoutMs, int streams)
{
    juce::ChildProcess process;

    if (! process.start (command, streams))
        return {};

    if (! process.waitForProcessToFinish (timeoutMs))
    {
        process.kill();
        return {};
    }

    return process.readAllProcessOutput().trim();
}

bool waitUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    for (;;)
    {
        // Tested before the clock, so even a timeout of 0 checks once.
        if (condition())
            return true;

        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        juce::Thread::sleep (20);
    }
}

} // namespace keyloom
