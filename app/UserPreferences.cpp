/*
 * Keeps the zoom as an integer in an XML properties file. Reads come from the values held in
 * memory; a set changes those first and then writes the file. When the write fails, the caller
 * gets the reason and the new zoom still holds in memory.
 */
#include "UserPreferences.h"

namespace keyloom
{

namespace
{
    const juce::Identifier zoomKey { "zoom" };

    juce::PropertiesFile::Options preferencesOptions()
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        options.millisecondsBeforeSaving = -1; // saved explicitly, when a preference changes
        return options;
    }
} // namespace

UserPreferences::UserPreferences (const juce::File& file)
    : properties (file, preferencesOptions())
{
}

juce::File UserPreferences::defaultFile()
{
    // A relative path is taken from the working directory; getChildFile uses an absolute one as it
    // stands.
    if (const auto path = juce::SystemStats::getEnvironmentVariable ("KEYLOOM_PREFERENCES_FILE", {}); path.isNotEmpty())
        return juce::File::getCurrentWorkingDirectory().getChildFile (path);

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Keyloom").getChildFile ("preferences.xml");
}

// The stored number comes back unchecked, so the caller must test its range.
int UserPreferences::getZoomPercent (int fallback) const { return properties.getIntValue (zoomKey, fallback); }

juce::Result UserPreferences::setZoomPercent (int percent)
{
    properties.setValue (zoomKey, percent);

    if (properties.getFile().getParentDirectory().createDirectory().failed() || ! properties.save())
        return juce::Result::fail ("The zoom cannot be remembered: " + properties.getFile().getFullPathName() + " cannot be written.");

    return juce::Result::ok();
}

} // namespace keyloom
