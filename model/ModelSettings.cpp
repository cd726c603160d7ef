#include "ModelSettings.h"

#include "SettingsLocation.h"

namespace keyloom
{

namespace
{
    const juce::String modesKey { "modes" };

    // Tests and the whole-program checks run the real model, which writes its settings at shut-down;
    // this variable sends that file somewhere harmless instead of the user's settings folder.
    constexpr const char* redirectVariable = "KEYLOOM_SETTINGS_FILE";

    juce::File settingsFileFor (ModelSettings::Fallback fallback)
    {
        if (const auto redirected = ModelSettings::fileFromEnvironment(); redirected != juce::File())
            return redirected;

        if (fallback == ModelSettings::Fallback::nowhere)
            return {};

        SettingsLocation::moveEarlierSettingsFile();
        return SettingsLocation::settingsFile();
    }
} // namespace

ModelSettings::ModelSettings (Fallback fallback)
    : file (settingsFileFor (fallback))
{
}

juce::PropertiesFile::Options ModelSettings::options()
{
    juce::PropertiesFile::Options o;
    o.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
    o.ignoreCaseOfKeyNames = false;
    o.doNotSave = false;
    o.millisecondsBeforeSaving = 3000;
    o.processLock = nullptr;
    return o;
}

juce::File ModelSettings::fileFromEnvironment()
{
    auto path = juce::SystemStats::getEnvironmentVariable (redirectVariable, {});
    return path.isNotEmpty() ? juce::File::getCurrentWorkingDirectory().getChildFile (path) : juce::File();
}

juce::PropertiesFile* ModelSettings::settingsFile()
{
    // Opened only when written: opening reads the file.
    if (opened == nullptr && file != juce::File())
        opened = std::make_unique<juce::PropertiesFile> (file, options());

    return opened.get();
}

juce::Result ModelSettings::writeModes (const juce::ValueTree& modes)
{
    auto* properties = settingsFile();

    if (properties == nullptr)
        return juce::Result::ok();

    auto xml = modes.createXml();
    jassert (xml != nullptr); // the modes tree is always valid

    properties->setValue (modesKey, xml.get());

    if (! properties->saveIfNeeded())
        return juce::Result::fail ("Could not write the settings file " + file.getFullPathName());

    return juce::Result::ok();
}

} // namespace keyloom
