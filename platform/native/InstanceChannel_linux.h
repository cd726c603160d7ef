#pragma once

#include <juce_core/juce_core.h>

namespace keyloom
{

// On Linux the channel is a Unix socket in a folder private to the user.
namespace InstanceChannel
{
    // The socket for this user: in runtimeDir (normally $XDG_RUNTIME_DIR) when that is a folder
    // private to the user, else in the private folder "<programName>-<uid>" below fallbackParent,
    // which is created if missing. Fails if neither is private to the user.
    juce::Result findSocketFile (const juce::String& programName,
                                 const juce::String& runtimeDir,
                                 const juce::File& fallbackParent,
                                 juce::File& socketFile);
} // namespace InstanceChannel

} // namespace keyloom
