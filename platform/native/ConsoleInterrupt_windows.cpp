#include "../InterruptCatcher.h"
#include "ConsoleInterrupt.h"

#include <string>
#include <windows.h>

namespace keyloom
{

// SetConsoleCtrlHandler rather than signal(): the C runtime resets SIGINT to its default before it
// calls a handler, so a second Ctrl+C would end the program.
namespace
{
    std::string noticeText;
    std::wstring wideNoticeText;
} // namespace

namespace consoleInterrupt
{
    void install (const char* notice)
    {
        noticeText = notice;
        const auto size = ::MultiByteToWideChar (CP_UTF8, 0, notice, -1, nullptr, 0);
        wideNoticeText.assign (size > 0 ? (size_t) size : 1, L'\0');
        ::MultiByteToWideChar (CP_UTF8, 0, notice, -1, wideNoticeText.data(), (int) wideNoticeText.size());
        wideNoticeText.pop_back(); // the terminating zero

        ::SetConsoleCtrlHandler (handleControl, TRUE);
    }

    void restore()
    {
        ::SetConsoleCtrlHandler (handleControl, FALSE);
    }

    void writeNotice()
    {
        const auto out = ::GetStdHandle (STD_OUTPUT_HANDLE);
        DWORD mode = 0, written = 0;

        // A console shows UTF-8 bytes right only in the UTF-8 code page; the wide call, in every one.
        if (::GetConsoleMode (out, &mode))
            ::WriteConsoleW (out, wideNoticeText.data(), (DWORD) wideNoticeText.size(), &written, nullptr);
        else
            ::WriteFile (out, noticeText.data(), (DWORD) noticeText.size(), &written, nullptr);
    }

    int __stdcall handleControl (unsigned long event)
    {
        if (event != CTRL_C_EVENT)
            return FALSE;

        InterruptCatcher::notePress();
        return TRUE;
    }
} // namespace consoleInterrupt

} // namespace keyloom
