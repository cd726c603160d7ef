#include "../SettingsLocation.h"

namespace keyloom
{

juce::File SettingsLocation::settingsFile()
{
    const auto inFolder = [] (juce::File::SpecialLocationType folder)
    { return juce::File::getSpecialLocation (folder).getChildFile ("Corvane\\OrbiqPlus\\OrbiqPlus.conf"); };

    // The user's own application-data folder only when the shared one cannot be written.
    const auto shared = inFolder (juce::File::commonApplicationDataDirectory);
    const auto folder = shared.getParentDirectory();

    if (folder.createDirectory().wasOk() && folder.hasWriteAccess())
        return shared;

    return inFolder (juce::File::userApplicationDataDirectory);
}

void SettingsLocation::moveEarlierSettingsFile() {}

} // namespace keyloom
