#pragma once

#include <juce_core/juce_core.h>

namespace keyloom
{

// What a run of the built keyloom-cli gave.
struct CliRun
{
    bool finished = false; // false if it was killed after the time-out
    int exitCode = -1; // -1 when a signal ended it
    int endingSignal = 0; // the signal that ended it, if one did
    juce::String out;
    juce::String err;
};

// Runs keyloom-cli with the arguments, with stdout and stderr kept apart.
CliRun runCli (const juce::StringArray& arguments);

#if ! JUCE_WINDOWS
// Runs keyloom-cli and, once its stdout holds interruptAfter, presses Ctrl+C (sends it SIGINT)
// presses times, 10 ms apart. Windows has no signal one program sends another; Ctrl+C reaches only
// the programs of one console.
CliRun runCliAndInterrupt (const juce::StringArray& arguments, const juce::String& interruptAfter, int presses = 1);
#endif

} // namespace keyloom
