#include "InterruptCatcher.h"

#include <fstream>
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <sstream>

#if JUCE_WINDOWS
#include "native/ConsoleInterrupt.h"

#include <windows.h>
#else
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace keyloom
{

namespace
{
    const char* const notice = "Stopping after this packet\xe2\x80\xa6\n";

    // Standard output goes to a file while this lives, where the catcher's notice can be read.
    class CapturedOutput
    {
    public:
        CapturedOutput()
        {
#if JUCE_WINDOWS
            saved = ::GetStdHandle (STD_OUTPUT_HANDLE);
            file = ::CreateFileW (path().toWideCharPointer(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
            ::SetStdHandle (STD_OUTPUT_HANDLE, file);
#else
            std::fflush (stdout);
            saved = ::dup (STDOUT_FILENO);
            const auto fd = ::open (path().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2 (fd, STDOUT_FILENO);
            ::close (fd);
#endif
        }

        ~CapturedOutput() { release(); }

        // What was written, once standard output is back.
        std::string text()
        {
            release();
            std::ifstream in (path().toStdString(), std::ios::binary);
            std::stringstream read;
            read << in.rdbuf();
            return read.str();
        }

    private:
        juce::String path() const { return temporary.getFile().getFullPathName(); }

        void release()
        {
#if JUCE_WINDOWS
            if (file == INVALID_HANDLE_VALUE)
                return;

            ::SetStdHandle (STD_OUTPUT_HANDLE, saved);
            ::CloseHandle (file);
            file = INVALID_HANDLE_VALUE;
#else
            if (saved < 0)
                return;

            ::dup2 (saved, STDOUT_FILENO);
            ::close (saved);
            saved = -1;
#endif
        }

        const juce::TemporaryFile temporary { ".txt" };
#if JUCE_WINDOWS
        HANDLE saved = nullptr;
        HANDLE file = INVALID_HANDLE_VALUE;
#else
        int saved = -1;
#endif
    };
} // namespace

#if JUCE_WINDOWS
// The console's handler, called as the system calls it on each Ctrl+C: every press is handled, so
// that none ends the program, and only the first is said. Other events go on to the next handler.
TEST (InterruptCatcher, TheConsoleHandlerTakesEveryCtrlCAndSaysOnlyTheFirst)
{
    CapturedOutput output;

    {
        const InterruptCatcher catcher (notice);
        EXPECT_FALSE (InterruptCatcher::wasInterrupted());

        EXPECT_TRUE (consoleInterrupt::handleControl (CTRL_C_EVENT));
        EXPECT_TRUE (InterruptCatcher::wasInterrupted());
        EXPECT_TRUE (consoleInterrupt::handleControl (CTRL_C_EVENT));

        EXPECT_FALSE (consoleInterrupt::handleControl (CTRL_CLOSE_EVENT));
    }

    EXPECT_EQ (output.text(), notice);
}
#else
// Real SIGINTs, raised on this thread: the first is noted and said, the later ones are only noted,
// and once the catcher has ended the handling from before it takes the presses again.
TEST (InterruptCatcher, RepeatedCtrlCIsSaidOnceAndTheEarlierHandlingComesBack)
{
    static std::atomic<int> earlierPresses { 0 };
    earlierPresses = 0;

    struct sigaction earlier = {}, original = {};
    earlier.sa_handler = [] (int)
    { ++earlierPresses; };
    sigemptyset (&earlier.sa_mask);
    ASSERT_EQ (::sigaction (SIGINT, &earlier, &original), 0);

    CapturedOutput output;

    {
        const InterruptCatcher catcher (notice);
        EXPECT_FALSE (InterruptCatcher::wasInterrupted());

        for (int press = 0; press < 3; ++press)
        {
            ASSERT_EQ (std::raise (SIGINT), 0);
            EXPECT_TRUE (InterruptCatcher::wasInterrupted());
        }
    }

    EXPECT_EQ (output.text(), notice);
    EXPECT_EQ (earlierPresses, 0);

    ASSERT_EQ (std::raise (SIGINT), 0);
    EXPECT_EQ (earlierPresses, 1);
    ::sigaction (SIGINT, &original, nullptr);
}
#endif

} // namespace keyloom
