// Keeps Wine's desktop open until ended. Wine starts the desktop's process for the first program
// that needs a window and hands it that program's standard error; it ends only once no program
// uses the desktop. Started for a test, it would hold the test's output open, and ctest would
// wait for it long after the test had ended. Started for this program, it lives for the whole run.
#include <cstdio>
#include <windows.h>

int main()
{
    if (::GetDesktopWindow() == nullptr)
    {
        std::fputs ("hold-desktop: Wine's desktop did not start\n", stderr);
        return 1;
    }

    std::puts ("ready");
    std::fflush (stdout);
    ::Sleep (INFINITE);
}
