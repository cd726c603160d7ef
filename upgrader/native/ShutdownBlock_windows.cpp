/*
 * Keeps a shutdown block reason on a window's native handle for this object's lifetime;
 * nativeWindow is set only once Windows accepts the reason.
 */
#include "ShutdownBlock.h"

#include <windows.h>

namespace keyloom
{
ShutdownBlock::ShutdownBlock (juce::Component& window, const juce::String& reason)
{
    if (auto* peer = window.getPeer())
        if (ShutdownBlockReasonCreate ((HWND) peer->getNativeHandle(), reason.toWideCharPointer()))
            nativeWindow = peer->getNativeHandle();
}

ShutdownBlock::~ShutdownBlock()
{
    if (nativeWindow != nullptr)
        ShutdownBlockReasonDestroy ((HWND) nativeWindow);
}
} // namespace keyloom
