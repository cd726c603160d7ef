/*
 * Registers a shutdown block reason for a window; the window is remembered only on success, so the
 * destructor withdraws nothing else.
 */
#include "../ShutdownBlock.h"

#include <windows.h>

namespace keyloom
{
ShutdownBlock::ShutdownBlock (void* nativeWindow, const juce::String& reason)
{
    if (nativeWindow != nullptr && ShutdownBlockReasonCreate ((HWND) nativeWindow, reason.toWideCharPointer()))
        blockedWindow = nativeWindow;
}

ShutdownBlock::~ShutdownBlock()
{
    if (blockedWindow != nullptr)
        ShutdownBlockReasonDestroy ((HWND) blockedWindow);
}
} // namespace keyloom
