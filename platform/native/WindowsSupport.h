#pragma once

#include <juce_core/juce_core.h>

#include <windows.h>

namespace keyloom
{

// Closes a handle of the system when it goes.
class ScopedHandle
{
public:
    explicit ScopedHandle (HANDLE handleToClose)
        : handle (handleToClose)
    {
    }

    ~ScopedHandle()
    {
        if (isValid())
            ::CloseHandle (handle);
    }

    bool isValid() const { return handle != INVALID_HANDLE_VALUE && handle != nullptr; }
    HANDLE get() const { return handle; }

private:
    HANDLE handle;
    JUCE_DECLARE_NON_COPYABLE (ScopedHandle)
};

// The system's own words for a Windows error code, without the closing full stop, as strerror
// gives them on Linux.
inline juce::String windowsErrorText (DWORD error)
{
    wchar_t* text = nullptr;
    const auto length = ::FormatMessageW (FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr,
                                          error,
                                          0,
                                          reinterpret_cast<LPWSTR> (&text),
                                          0,
                                          nullptr);

    const auto message = length > 0 ? juce::String (text, (size_t) length).trim().trimCharactersAtEnd (".")
                                    : "error " + juce::String ((int) error);
    ::LocalFree (text);
    return message;
}

} // namespace keyloom
