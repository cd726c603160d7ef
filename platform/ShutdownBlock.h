#pragma once

#include <juce_core/juce_core.h>

namespace keyloom
{
/** While it exists, the system is told why the program must not end now, where the system asks
    (Windows shows the reason when the session ends); elsewhere it does nothing. */
class ShutdownBlock final
{
public:
    // nativeWindow is the window's handle of the system (a component's peer has it), or null.
    ShutdownBlock (void* nativeWindow, const juce::String& reason);
    ~ShutdownBlock();

private:
    void* blockedWindow = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ShutdownBlock)
};
} // namespace keyloom
