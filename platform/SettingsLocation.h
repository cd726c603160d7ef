#pragma once

#include <juce_core/juce_core.h>

namespace keyloom
{

// Where the model's settings file lives on this system.
namespace SettingsLocation
{
    // On Linux OrbiqPlus.conf in Keyloom under $XDG_CONFIG_HOME (~/.config when that is not set to an
    // absolute path), beside the preferences; on Windows Corvane\OrbiqPlus\OrbiqPlus.conf in the
    // application-data folder shared by all users, or the user's own when that cannot be written.
    juce::File settingsFile();

    // Moves the file an earlier version wrote in another place to settingsFile(), unless a file is
    // there already. Nothing has moved on Windows.
    void moveEarlierSettingsFile();
} // namespace SettingsLocation

} // namespace keyloom
