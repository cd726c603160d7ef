#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace keyloom
{
/** While it exists, the system is told why the program must not end now, where the system asks
    (Windows shows the reason when the session ends); elsewhere it does nothing. */
class ShutdownBlock final
{
public:
    ShutdownBlock (juce::Component& window, const juce::String& reason);
    ~ShutdownBlock();

private:
    void* nativeWindow = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ShutdownBlock)
};
} // namespace keyloom
