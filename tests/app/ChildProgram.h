#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace keyloom
{

// A program the tests start, with its output in a log file. Unlike juce::ChildProcess it tells
// a crash from a clean exit and can keep the error output apart. Each system starts programs in
// its own file (ChildProgram_linux.cpp, ChildProgram_windows.cpp).
class ChildProgram
{
public:
    // Where the program's standard input comes from.
    enum class Input
    {
        shared, // the tests' own
        typed, // sendInput
        none // an empty input
    };

    ChildProgram();
    ~ChildProgram(); // kills the program if it still runs

    // Runs in workingDirectory when one is given, else in the tests' own. The error output goes
    // to errorLogFile when one is given, else into logFile with the rest.
    bool start (const juce::StringArray& arguments, const juce::File& logFile, const juce::File& workingDirectory = {}, Input input = Input::shared, const juce::File& errorLogFile = {});

    // Writes text to the program's standard input, as typed in its terminal.
    bool sendInput (const juce::String& text);
    int getPid() const;
    bool isRunning();

    // False if the program still runs after timeoutMs.
    bool waitForExit (int timeoutMs);
    void kill();
    bool exitedCleanly() const; // exit code 0
    int exitCode() const; // -1 while it runs, or when it did not exit by itself (a signal ended it)
    juce::String describe() const; // how it ended and what it wrote to its log

private:
    struct Process; // what the system keeps of the started program
    std::unique_ptr<Process> process;
    juce::File log;

    JUCE_DECLARE_NON_COPYABLE (ChildProgram)
};

// Runs a helper tool to its end (killed after timeoutMs) and returns its output, trimmed: what it
// writes to the streams named (juce::ChildProcess's flags), by default its standard output.
juce::String runTool (const juce::StringArray& command, int timeoutMs = 10000, int streams = juce::ChildProcess::wantStdOut);

// Polls the condition every 20 ms until it holds or the time is up.
bool waitUntil (const std::function<bool()>& condition, int timeoutMs);

} // namespace keyloom
