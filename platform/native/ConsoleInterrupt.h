#pragma once

namespace keyloom
{

// The system's side of InterruptCatcher, one file per system beside this one.
namespace consoleInterrupt
{
    // Sends every Ctrl+C to InterruptCatcher::notePress until restore(); keeps notice for writeNotice.
    void install (const char* notice);
    void restore();

    // Writes the notice to standard output, in a way that is safe where notePress runs.
    void writeNotice();

#if defined(_WIN32)
    // The console's control handler: Ctrl+C is noted and handled, so the system does not end the
    // program; every other event goes on to the next handler.
    int __stdcall handleControl (unsigned long event);
#endif
} // namespace consoleInterrupt

} // namespace keyloom
