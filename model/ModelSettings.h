#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace keyloom
{

// The settings file, which receives the whole mapping tree when the model is destroyed.
class ModelSettings
{
public:
    // Where the settings may go when KEYLOOM_SETTINGS_FILE names no file.
    enum class Fallback
    {
        defaultFile, // SettingsLocation::settingsFile, where a file an earlier version wrote elsewhere is moved first
        nowhere // write nothing
    };

    explicit ModelSettings (Fallback fallback);

    // Compressed binary, saved 3000 ms after a change, no process lock.
    static juce::PropertiesFile::Options options();

    // The file KEYLOOM_SETTINGS_FILE names, or an invalid file when it is not set or empty.
    static juce::File fileFromEnvironment();

    // Stores the tree as XML under the key "modes" and saves at once. Without a settings file
    // (a detached model) nothing is written and that is no failure.
    juce::Result writeModes (const juce::ValueTree& modes);

private:
    juce::PropertiesFile* settingsFile();

    const juce::File file; // nothing when there is nowhere to write
    std::unique_ptr<juce::PropertiesFile> opened;

    JUCE_DECLARE_NON_COPYABLE (ModelSettings)
};

} // namespace keyloom
