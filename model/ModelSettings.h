#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The settings file, which receives the whole mapping tree when the model is destroyed.
class ModelSettings
{
public:
    // Where the settings may go when KEYLOOM_SETTINGS_FILE names no file.
    enum class Fallback
    {
        defaultFile, // the machine-wide file of the options below
        nowhere // write nothing
    };

    explicit ModelSettings (Fallback fallback);

    // applicationName "OrbiqPlus", folderName "Corvane/OrbiqPlus", suffix ".conf", common to all
    // users, compressed binary, saved 3000 ms after a change, no process lock.
    static juce::PropertiesFile::Options options();

    // The file KEYLOOM_SETTINGS_FILE names, or an invalid file when it is not set or empty.
    static juce::File fileFromEnvironment();

    // Stores the tree as XML under the key "modes" and saves at once. Without a settings file
    // (a detached model) nothing is written and that is no failure.
    juce::Result writeModes (const juce::ValueTree& modes);

private:
    juce::PropertiesFile* settingsFile();

    juce::ApplicationProperties properties;
    const juce::File redirectedFile;
    std::unique_ptr<juce::PropertiesFile> redirected;
    Fallback fallback;

    JUCE_DECLARE_NON_COPYABLE (ModelSettings)
};
