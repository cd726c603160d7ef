#pragma once

#include <juce_core/juce_core.h>

namespace keyloom
{

// The program's name and version, as the title bar and the single-instance check use them.
namespace AppInfo
{
    juce::String name();

    // "V" and the version number, e.g. "V2.19".
    juce::String version();

    // The name, one blank, the version: "Keyloom V2.19".
    juce::String windowTitle();
} // namespace AppInfo

} // namespace keyloom
