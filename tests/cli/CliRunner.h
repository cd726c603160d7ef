#pragma once

#include <juce_core/juce_core.h>

// What a run of the built keyloom-cli gave.
struct CliRun
{
    bool finished = false; // false if it was killed after the time-out
    int exitCode = -1;
    juce::String out;
    juce::String err;
};

// Runs keyloom-cli with the arguments, with stdout and stderr kept apart.
CliRun runCli (const juce::StringArray& arguments);
