#include "../Terminal.h"

#include <algorithm>
#include <vector>
#include <windows.h>

#include <shellapi.h>

namespace keyloom
{

namespace terminal
{
    namespace
    {
        constexpr DWORD pipePollMs = 5;

        bool isConsole (HANDLE handle)
        {
            DWORD mode = 0;
            return ::GetConsoleMode (handle, &mode) != 0;
        }

        int readSome (HANDLE handle, char* buffer, int size)
        {
            DWORD got = 0;

            if (! ::ReadFile (handle, buffer, (DWORD) size, &got, nullptr) || got == 0)
                return -1;

            return (int) got;
        }

        // A console's handle is signalled by any input event, while a read waits for a whole line. So
        // the line is read only once Enter is among the waiting keys (the console echoes it then);
        // events that are not keys are taken away, so that they do not keep the handle signalled.
        int readConsole (HANDLE handle, char* buffer, int size, DWORD timeoutMs)
        {
            if (::WaitForSingleObject (handle, timeoutMs) != WAIT_OBJECT_0)
                return 0;

            std::vector<INPUT_RECORD> events (256);
            DWORD count = 0;

            if (! ::PeekConsoleInputW (handle, events.data(), (DWORD) events.size(), &count))
                return -1;

            events.resize (count);
            const auto isKey = [] (const INPUT_RECORD& event)
            { return event.EventType == KEY_EVENT; };
            const auto isEnter = [] (const INPUT_RECORD& event)
            { return event.EventType == KEY_EVENT && event.Event.KeyEvent.bKeyDown && event.Event.KeyEvent.wVirtualKeyCode == VK_RETURN; };

            if (std::any_of (events.begin(), events.end(), isEnter))
                return readSome (handle, buffer, size);

            if (std::none_of (events.begin(), events.end(), isKey))
                ::ReadConsoleInputW (handle, events.data(), count, &count);
            else
                ::Sleep (timeoutMs);

            return 0;
        }

        // A pipe has no wait of its own for data: it is looked at until the time is up. A pipe that
        // cannot be looked at (Wine's stand-in for a Unix pipe) is read as a file is, waiting.
        int readPipe (HANDLE handle, char* buffer, int size, DWORD timeoutMs)
        {
            const auto deadline = ::GetTickCount64() + timeoutMs;

            for (;;)
            {
                DWORD available = 0;

                if (! ::PeekNamedPipe (handle, nullptr, 0, nullptr, &available, nullptr))
                    return ::GetLastError() == ERROR_NOT_SUPPORTED ? readSome (handle, buffer, size) : -1;

                if (available > 0)
                    return readSome (handle, buffer, std::min (size, (int) available));

                if (::GetTickCount64() >= deadline)
                    return 0;

                ::Sleep (pipePollMs);
            }
        }
    } // namespace

    juce::StringArray commandLineArguments (int, char*[])
    {
        juce::StringArray arguments;
        int count = 0;

        if (auto* wide = ::CommandLineToArgvW (::GetCommandLineW(), &count))
        {
            for (int i = 1; i < count; ++i)
                arguments.add (juce::String (wide[i]));

            ::LocalFree (wide);
        }

        return arguments;
    }

    bool standardOutputIsTerminal() { return isConsole (::GetStdHandle (STD_OUTPUT_HANDLE)); }

    int standardOutputColumns()
    {
        CONSOLE_SCREEN_BUFFER_INFO info {};

        if (::GetConsoleScreenBufferInfo (::GetStdHandle (STD_OUTPUT_HANDLE), &info) != 0)
            return info.srWindow.Right - info.srWindow.Left + 1;

        return 80;
    }

    int readStandardInput (char* buffer, int size, int timeoutMs)
    {
        const auto handle = ::GetStdHandle (STD_INPUT_HANDLE);

        if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
            return -1;

        if (isConsole (handle))
            return readConsole (handle, buffer, size, (DWORD) timeoutMs);

        if (::GetFileType (handle) == FILE_TYPE_PIPE)
            return readPipe (handle, buffer, size, (DWORD) timeoutMs);

        // A file never keeps a read waiting.
        return readSome (handle, buffer, size);
    }
} // namespace terminal

} // namespace keyloom
