#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <sys/types.h>

// A program the tests start, with its output in a log file. Unlike juce::ChildProcess it tells
// a crash from a clean exit.
class ChildProgram
{
public:
    ChildProgram() = default;
    ~ChildProgram(); // kills the program if it still runs

    // Runs in workingDirectory when one is given, else in the tests' own. With withInput the
    // program reads its standard input from sendInput, else it shares the tests'.
    bool start (const juce::StringArray& arguments, const juce::File& logFile, const juce::File& workingDirectory = {}, bool withInput = false);

    // Writes text to the program's standard input, as typed in its terminal.
    bool sendInput (const juce::String& text);
    pid_t getPid() const { return pid; }
    bool isRunning();

    // False if the program still runs after timeoutMs.
    bool waitForExit (int timeoutMs);
    bool exitedCleanly() const; // exit code 0
    juce::String describe() const; // how it ended and what it wrote to its log

private:
    pid_t pid = -1;
    bool ended = false;
    int status = 0;
    juce::File log;
    int inputFd = -1;

    JUCE_DECLARE_NON_COPYABLE (ChildProgram)
};

// Runs a helper tool to its end (killed after timeoutMs) and returns its output, trimmed.
juce::String runTool (const juce::StringArray& command, int timeoutMs = 10000);

// Polls the condition every 20 ms until it holds or the time is up.
bool waitUntil (const std::function<bool()>& condition, int timeoutMs);
