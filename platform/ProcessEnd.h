#pragma once

namespace keyloom
{
/** Ends the program with this exit status, once JUCE has shut down and everything that must be
    written or closed has been. On Windows the process ends at once, without the system's own
    teardown of the libraries still loaded: under Wine that teardown exits while the program's
    threads are still being ended, and it can crash a program that finished cleanly. */
[[noreturn]] void endProcess (int status);
} // namespace keyloom
