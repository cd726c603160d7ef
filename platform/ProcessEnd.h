#pragma once

namespace keyloom
{
/** Ends the program with this exit status, once JUCE has shut down and everything that must be
    written or closed has been. On Windows the process ends at once, without the system's own
    teardown of the libraries still loaded. Under Wine that teardown runs after Wine has counted the
    process as ended, and Wine kills a process still in it after half a second: on a busy machine a
    program that finished cleanly then ended by SIGKILL instead of with its status. */
[[noreturn]] void endProcess (int status);
} // namespace keyloom
