#include "../SettingsLocation.h"

namespace keyloom
{

namespace
{
    const juce::String fileName { "OrbiqPlus.conf" };

    // Earlier versions wrote to a folder common to all users: /var/Corvane/OrbiqPlus as root, and for
    // everyone else a visible Corvane/OrbiqPlus in the home folder.
    juce::File earlierFolder() { return juce::File ("~").getChildFile ("Corvane/OrbiqPlus"); }
} // namespace

juce::File SettingsLocation::settingsFile()
{
    const auto configHome = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    const auto base = juce::File::isAbsolutePath (configHome) ? juce::File (configHome) : juce::File ("~/.config");
    return base.getChildFile ("Keyloom").getChildFile (fileName);
}

void SettingsLocation::moveEarlierSettingsFile()
{
    const auto earlier = earlierFolder().getChildFile (fileName);
    const auto target = settingsFile();

    if (! earlier.existsAsFile() || target.exists())
        return;

    if (target.getParentDirectory().createDirectory().failed() || ! earlier.moveFileTo (target))
    {
        juce::Logger::outputDebugString ("Could not move " + earlier.getFullPathName() + " to " + target.getFullPathName());
        return;
    }

    // The folders the earlier version made in the home folder go too, when nothing else is in them
    // (a folder that holds anything is not deleted).
    for (auto folder = earlierFolder(); folder != juce::File ("~"); folder = folder.getParentDirectory())
        if (! folder.deleteFile())
            break;
}

} // namespace keyloom
