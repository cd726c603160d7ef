#pragma once

#include <juce_core/juce_core.h>

namespace keyloom
{

// Exit statuses of keyloom-cli.
enum ExitStatus
{
    exitSuccess = 0,
    exitFailure = 1, // the operation failed
    exitUsage = 2, // the command line was wrong
    exitInterrupted = 130 // Ctrl+C ended it (128 + SIGINT, as shells report a process it killed)
};

// The verbs of keyloom-cli. Each takes the whole argument list (the verb first), prints its
// results on stdout and its errors on stderr, and returns the exit status.
int runPorts (const juce::ArgumentList& args);
int runFactory (const juce::ArgumentList& args);
int runExport (const juce::ArgumentList& args);
int runSend (const juce::ArgumentList& args);
int runFlash (const juce::ArgumentList& args);
int runMonitor (const juce::ArgumentList& args);

// Prints the message and a hint on stderr and returns exitUsage.
int usageError (const juce::String& message);

} // namespace keyloom
