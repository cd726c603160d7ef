#include "../ProcessEnd.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <windows.h>

namespace keyloom
{
// What the C runtime would still write at its exit is written first; the files and ports the
// program opened are closed by then.
void endProcess (int status)
{
    std::cout.flush();
    std::cerr.flush();
    std::fflush (nullptr);

    // Ending this process does not return; should it fail, the runtime's own exit ends it.
    ::TerminateProcess (::GetCurrentProcess(), (UINT) status);
    std::_Exit (status);
}
} // namespace keyloom
