/*
 * Checks where the model's settings file lies, when it is written and what it contains, and that
 * the process-wide model is created once. KEYLOOM_SETTINGS_FILE takes precedence; without it, the
 * Fallback given to ModelSettings decides between the default place and no file. Since these tests
 * change environment variables and real files, each sets up scoped variables before it builds a
 * model or ModelSettings, and keeps them alive until the last write.
 */
#include "ModelTestSupport.h"

#include "ModelSettings.h"
#include "SettingsLocation.h"

namespace keyloom
{

namespace
{
#if JUCE_WINDOWS
    TEST (ModelSettings, TheDefaultFileIsInTheSharedApplicationDataFolder)
    {
        EXPECT_EQ (SettingsLocation::settingsFile().getFullPathName(), "C:\\ProgramData\\Corvane\\OrbiqPlus\\OrbiqPlus.conf");
    }
#else
    // A home folder of the test's own, so that nothing lands in the real one.
    class TemporaryHome
    {
    public:
        const juce::TemporaryFile folder;
        const juce::File home { folder.getFile() };

        TemporaryHome() { home.createDirectory(); }
        // The folder has to go with its content here, because juce::TemporaryFile deletes its
        // target afterwards and cannot remove a folder that still holds files.
        ~TemporaryHome() { home.deleteRecursively(); }

    private:
        ScopedEnvironmentVariable homeVariable { "HOME", home.getFullPathName().toRawUTF8() };
        // Without this, a redirection set outside the test would hide the default place.
        ScopedEnvironmentVariable noRedirection { "KEYLOOM_SETTINGS_FILE", nullptr };
    };

    // Beside the preferences: under $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
    TEST (ModelSettings, TheDefaultFileIsInTheUsersConfigFolder)
    {
        const TemporaryHome temporary;
        const auto elsewhere = temporary.home.getChildFile ("elsewhere");
        const auto inDotConfig = temporary.home.getChildFile (".config/Keyloom/OrbiqPlus.conf");

        // An empty or relative value counts as unset. The last row keeps a raw pointer into the
        // path of elsewhere, so elsewhere must outlive the array.
        const std::pair<const char*, juce::File> cases[] = {
            { nullptr, inDotConfig },
            { "", inDotConfig },
            { "relative/config", inDotConfig },
            { elsewhere.getFullPathName().toRawUTF8(), elsewhere.getChildFile ("Keyloom/OrbiqPlus.conf") },
        };

        for (const auto& [configHome, expected] : cases)
        {
            SCOPED_TRACE (configHome == nullptr ? "unset" : configHome);
            const ScopedEnvironmentVariable variable ("XDG_CONFIG_HOME", configHome);
            EXPECT_EQ (SettingsLocation::settingsFile(), expected);

            ASSERT_TRUE (ModelSettings (ModelSettings::Fallback::defaultFile).writeModes (OrbiqPlus::createDetached()->getModesTree()).wasOk());
            EXPECT_TRUE (expected.existsAsFile());
            // The first three rows expect the same file; left in place, it would satisfy the
            // existence check of the next row even if nothing was written.
            EXPECT_TRUE (expected.deleteFile());
        }

        EXPECT_FALSE (temporary.home.getChildFile ("Corvane").exists()) << "no visible folder in the home folder";
    }

    // The file an earlier version wrote in ~/Corvane/OrbiqPlus moves on the first start, with the
    // folders it leaves empty; a file already at the new place is kept.
    TEST (ModelSettings, AFileAtTheEarlierPlaceMovesOnTheFirstStart)
    {
        const TemporaryHome temporary;
        const ScopedEnvironmentVariable configHome ("XDG_CONFIG_HOME", nullptr);
        const auto earlier = temporary.home.getChildFile ("Corvane/OrbiqPlus/OrbiqPlus.conf");
        const auto target = temporary.home.getChildFile (".config/Keyloom/OrbiqPlus.conf");

        ASSERT_TRUE (earlier.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (earlier.replaceWithText ("earlier"));
        {
            // Constructing the object is the start that moves the file; nothing is written through
            // it.
            const ModelSettings start (ModelSettings::Fallback::defaultFile);
        }

        EXPECT_EQ (target.loadFileAsString(), "earlier");
        EXPECT_FALSE (temporary.home.getChildFile ("Corvane").exists());

        ASSERT_TRUE (earlier.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (earlier.replaceWithText ("older still"));
        {
            const ModelSettings start (ModelSettings::Fallback::defaultFile);
        }

        EXPECT_EQ (target.loadFileAsString(), "earlier");
        EXPECT_EQ (earlier.loadFileAsString(), "older still");

        // A detached model, as the tests and the command-line tool use, moves nothing.
        ASSERT_TRUE (target.deleteFile());
        {
            const ModelSettings detached (ModelSettings::Fallback::nowhere);
        }
        EXPECT_FALSE (target.exists());
    }
#endif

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
            // A relative name is resolved against the current working directory.
            ScopedEnvironmentVariable relative ("KEYLOOM_SETTINGS_FILE", "settings.conf");
            EXPECT_EQ (ModelSettings::fileFromEnvironment(), juce::File::getCurrentWorkingDirectory().getChildFile ("settings.conf"));
        }
    }

    TEST (ModelSettings, DestroyingTheModelWritesTheModesTreeAsCompressedBinary)
    {
        // Declared before the model, so the redirection still holds when the model is destroyed
        // and writes.
        ScopedSettingsFile settings;
        juce::ValueTree written;

        {
            auto model = OrbiqPlus::createDetached();
            model->setCurrentMode (ControlMode::UserHui);
            ASSERT_TRUE (model->setValue1 (model->getControl (73), 99).wasOk());
            // A deep copy, as a plain juce::ValueTree would share its data with the model. It is
            // taken just before the model goes, so it is the state the file must contain.
            written = model->getModesTree().createCopy();
            EXPECT_FALSE (settings.file.exists());
        }

        ASSERT_TRUE (settings.file.existsAsFile());

        juce::MemoryBlock bytes;
        ASSERT_TRUE (settings.file.loadFileAsData (bytes));
        ASSERT_GE (bytes.getSize(), 4u);
        // JUCE starts a compressed binary properties file with these four characters; the size
        // check above keeps the read inside the block.
        EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), 4), "CPRP");

        juce::PropertiesFile readBack (settings.file, ModelSettings::options());
        EXPECT_EQ (readBack.getAllProperties().getAllKeys(), juce::StringArray ("modes"));

        auto xml = readBack.getXmlValue ("modes");
        ASSERT_NE (xml, nullptr);

        auto modes = juce::ValueTree::fromXml (*xml);
        // isEquivalentTo compares content, whereas == would ask whether both refer to the same
        // data.
        EXPECT_TRUE (modes.isEquivalentTo (written));
        EXPECT_EQ (modes["current"].toString(), "usrdef-hui");
        // Ids count from 1 and children from 0, so control 73 is child 72.
        EXPECT_EQ ((int) modes.getChild (4).getChild (0).getChild (72)["value1"], 99);
    }

    TEST (ModelSettings, SaysWhenTheSettingsCannotBeWrittenAndIsQuietWithoutAFile)
    {
        const auto modes = OrbiqPlus::createDetached()->getModesTree();
        {
            ScopedEnvironmentVariable unset ("KEYLOOM_SETTINGS_FILE", nullptr);
            // Having no file to write to counts as success.
            EXPECT_TRUE (ModelSettings (ModelSettings::Fallback::nowhere).writeModes (modes).wasOk());
        }

        // A plain file stands where the settings folder should be, so no folder can be made there.
        const juce::TemporaryFile blocker;
        ASSERT_TRUE (blocker.getFile().replaceWithText ("not a folder"));
        const auto unwritable = blocker.getFile().getChildFile ("OrbiqPlus.conf");
        ScopedEnvironmentVariable redirected ("KEYLOOM_SETTINGS_FILE", unwritable.getFullPathName().toRawUTF8());

        // The variable wins over Fallback::nowhere, so the write is attempted and its failure
        // names the path.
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

        // A second deletion must do no harm and must not allow a new instance.
        OrbiqPlus::deleteInstance();
        return OrbiqPlus::getInstance() == nullptr ? 0 : 4;
    }

    TEST (OrbiqPlusInstance, IsCreatedOnceAndNeverAgainAfterDeletion)
    {
        // The threadsafe style starts the test program anew for the child, so the child does not
        // inherit a model from earlier tests.
        GTEST_FLAG_SET (death_test_style, "threadsafe");
        // The check returns before std::_Exit runs, so its scoped settings file is cleaned up
        // although _Exit itself calls no destructors.
        EXPECT_EXIT (std::_Exit (checkProcessWideModel()), ::testing::ExitedWithCode (0), "");
    }
} // namespace

} // namespace keyloom
