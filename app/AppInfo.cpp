#include "AppInfo.h"

namespace keyloom
{

namespace AppInfo
{
    juce::String name() { return "Keyloom"; }

    // KEYLOOM_VERSION comes from the CMake project version, the one place it is set.
    juce::String version() { return juce::String ("V") + KEYLOOM_VERSION; }

    juce::String windowTitle() { return name() + " " + version(); }
} // namespace AppInfo

} // namespace keyloom
