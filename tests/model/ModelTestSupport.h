#pragma once

#include "../ScopedEnvironmentVariable.h"
#include "OrbiqPlus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

namespace keyloom
{

// Readable failure messages for the table types.
inline std::ostream& operator<< (std::ostream& out, const McpEntry& e)
{
    return out << "{" << (int) e.typeNibble << ", 0x" << std::hex << (int) e.status << std::dec << ", " << (int) e.data1 << ", "
               << (int) e.data2 << "}";
}

inline std::ostream& operator<< (std::ostream& out, const HuiPair& pair)
{
    return out << "(" << (int) pair.first << ", " << (int) pair.second << ")";
}

// Points the model's settings at a file in a fresh temporary folder, so that no test writes the
// machine-wide settings file.
class ScopedSettingsFile
{
public:
    ScopedSettingsFile()
        : folder (juce::File::createTempFile ("keyloom-model-test"))
        , file (folder.getChildFile ("OrbiqPlus.conf"))
        , variable ("KEYLOOM_SETTINGS_FILE", file.getFullPathName().toRawUTF8())
    {
        folder.createDirectory();
    }

    ~ScopedSettingsFile() { folder.deleteRecursively(); }

    const juce::File folder;
    const juce::File file;

private:
    ScopedEnvironmentVariable variable;
};

// A fresh model for every test.
class ModelTest : public ::testing::Test
{
protected:
    ScopedSettingsFile settingsFile;
    std::unique_ptr<OrbiqPlus> model = OrbiqPlus::createDetached();

    juce::ValueTree control (int id) const { return model->getControl (id); }
};

} // namespace keyloom
