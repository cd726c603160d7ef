/*
 * Replaces the window procedure of JUCE's message window with one that swallows WM_CLOSE and
 * passes other messages to the procedure it replaced.
 */
#include "../CloseRequests.h"

#include <juce_core/juce_core.h>
#include <windows.h>

namespace juce
{
extern HWND juce_messageWindowHandle;
}

namespace keyloom
{

namespace
{
    WNDPROC juceMessageProcedure = nullptr;

    LRESULT CALLBACK procedureKeepingTheWindow (HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Passed on, it could reach the default procedure, which destroys the window.
        if (message == WM_CLOSE)
            return 0;

        return ::CallWindowProcW (juceMessageProcedure, window, message, wParam, lParam);
    }
} // namespace

void keepMessageWindowThroughCloseRequests()
{
    const auto window = juce::juce_messageWindowHandle;

    // A second installation would save this procedure as its own successor and recurse without
    // end.
    if (window != nullptr && juceMessageProcedure == nullptr)
        juceMessageProcedure = (WNDPROC)::SetWindowLongPtrW (window, GWLP_WNDPROC, (LONG_PTR) &procedureKeepingTheWindow);
}

} // namespace keyloom
