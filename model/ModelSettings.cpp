#include "ModelSettings.h"

namespace
{
const juce::String modesKey { "modes" };

// Tests and the whole-program checks run the real model, which writes its settings at shut-down;
// this variable sends that file somewhere harmless instead of the machine-wide folder.
constexpr const char* redirectVariable = "KEYLOOM_SETTINGS_FILE";
} // namespace

ModelSettings::ModelSettings (Fallback fallbackToUse)
    : redirectedFile (fileFromEnvironment())
    , fallback (fallbackToUse)
{
    properties.setStorageParameters (options());
}

juce::PropertiesFile::Options ModelSettings::options()
{
    juce::PropertiesFile::Options o;
    o.applicationName = "OrbiqPlus";
    o.folderName = "Corvane/OrbiqPlus";
    o.filenameSuffix = ".conf";
    o.commonToAllUsers = true;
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
    // Opened only when written, like the default files: opening reads the file.
    if (redirectedFile != juce::File())
    {
        if (redirected == nullptr)
            redirected = std::make_unique<juce::PropertiesFile> (redirectedFile, options());

        return redirected.get();
    }

    return fallback == Fallback::defaultFile ? properties.getCommonSettings (true) : nullptr;
}

juce::Result ModelSettings::writeModes (const juce::ValueTree& modes)
{
    auto* file = settingsFile();

    if (file == nullptr)
        return juce::Result::ok();

    auto xml = modes.createXml();
    jassert (xml != nullptr); // the modes tree is always valid

    file->setValue (modesKey, xml.get());

    if (! file->saveIfNeeded())
        return juce::Result::fail ("Could not write the settings file " + file->getFile().getFullPathName());

    return juce::Result::ok();
}
