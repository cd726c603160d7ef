#include "ModelTestSupport.h"

#include "ModelSettings.h"

namespace
{
TEST (ModelSettings, TheDefaultFileIsTheMachineWideOrbiqPlusConf)
{
#if JUCE_WINDOWS
    EXPECT_EQ (ModelSettings::options().getDefaultFile().getFullPathName(), "C:\\ProgramData\\Corvane\\OrbiqPlus\\OrbiqPlus.conf");
#else
    EXPECT_EQ (ModelSettings::options().getDefaultFile().getFullPathName(), "/var/Corvane/OrbiqPlus/OrbiqPlus.conf");
#endif
}

TEST (ModelSettings, TheEnvironmentVariableRedirectsOnlyWhenItNamesAFile)
{
    {
        ScopedEnvironmentVariable unset ("KEYLOOM_SETTINGS_FILE", nullptr);
        EXPECT_EQ (ModelSettings::fileFromEnvironment(), juce::File());
    }
    {
        ScopedEnvironmentVariable empty ("KEYLOOM_SETTINGS_FILE", "");
        EXPECT_EQ (ModelSettings::fileFromEnvironment(), juce::File());
    }
    {
        ScopedEnvironmentVariable absolute ("KEYLOOM_SETTINGS_FILE", "/tmp/somewhere/settings.conf");
        EXPECT_EQ (ModelSettings::fileFromEnvironment(), juce::File ("/tmp/somewhere/settings.conf"));
    }
    {
        ScopedEnvironmentVariable relative ("KEYLOOM_SETTINGS_FILE", "settings.conf");
        EXPECT_EQ (ModelSettings::fileFromEnvironment(), juce::File::getCurrentWorkingDirectory().getChildFile ("settings.conf"));
    }
}

TEST (ModelSettings, DestroyingTheModelWritesTheModesTreeAsCompressedBinary)
{
    ScopedSettingsFile settings;
    juce::ValueTree written;

    {
        auto model = OrbiqPlus::createDetached();
        model->setCurrentMode (ControlMode::UserHui);
        ASSERT_TRUE (model->setValue1 (model->getControl (73), 99).wasOk());
        written = model->getModesTree().createCopy();
        EXPECT_FALSE (settings.file.exists());
    }

    ASSERT_TRUE (settings.file.existsAsFile());

    juce::MemoryBlock bytes;
    ASSERT_TRUE (settings.file.loadFileAsData (bytes));
    ASSERT_GE (bytes.getSize(), 4u);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), 4), "CPRP");

    juce::PropertiesFile readBack (settings.file, ModelSettings::options());
    EXPECT_EQ (readBack.getAllProperties().getAllKeys(), juce::StringArray ("modes"));

    auto xml = readBack.getXmlValue ("modes");
    ASSERT_NE (xml, nullptr);

    auto modes = juce::ValueTree::fromXml (*xml);
    EXPECT_TRUE (modes.isEquivalentTo (written));
    EXPECT_EQ (modes["current"].toString(), "usrdef-hui");
    EXPECT_EQ ((int) modes.getChild (4).getChild (0).getChild (72)["value1"], 99);
}

TEST (ModelSettings, SaysWhenTheSettingsCannotBeWrittenAndIsQuietWithoutAFile)
{
    const auto modes = OrbiqPlus::createDetached()->getModesTree();
    {
        ScopedEnvironmentVariable unset ("KEYLOOM_SETTINGS_FILE", nullptr);
        EXPECT_TRUE (ModelSettings (ModelSettings::Fallback::nowhere).writeModes (modes).wasOk());
    }

    // A plain file stands where the settings folder should be, so no folder can be made there.
    const juce::TemporaryFile blocker;
    ASSERT_TRUE (blocker.getFile().replaceWithText ("not a folder"));
    const auto unwritable = blocker.getFile().getChildFile ("OrbiqPlus.conf");
    ScopedEnvironmentVariable redirected ("KEYLOOM_SETTINGS_FILE", unwritable.getFullPathName().toRawUTF8());

    const auto result = ModelSettings (ModelSettings::Fallback::nowhere).writeModes (modes);
    EXPECT_EQ (result.getErrorMessage(), "Could not write the settings file " + unwritable.getFullPathName());
}

// Run in a process of its own: once deleted, the process-wide model cannot come back.
int checkProcessWideModel()
{
    ScopedSettingsFile settings;

    auto* first = OrbiqPlus::getInstance();

    if (first == nullptr || OrbiqPlus::getInstance() != first || first->getCurrentMode() != ControlMode::Mackie)
        return 1;

    OrbiqPlus::deleteInstance();

    if (OrbiqPlus::getInstance() != nullptr)
        return 2;

    if (! settings.file.existsAsFile())
        return 3;

    OrbiqPlus::deleteInstance();
    return OrbiqPlus::getInstance() == nullptr ? 0 : 4;
}

TEST (OrbiqPlusInstance, IsCreatedOnceAndNeverAgainAfterDeletion)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (std::_Exit (checkProcessWideModel()), ::testing::ExitedWithCode (0), "");
}
} // namespace
