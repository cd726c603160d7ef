#include "ChildProgram.h"
#include "CloseRequest.h"
#include "ModelSettings.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

// Starts the built Keyloom program on the tests' X display and watches it from outside, as a
// user would: through its window, its keyboard and the files it leaves.
namespace
{
const juce::String titlePattern { "^Keyloom V2\\.19$" };
constexpr int startTimeoutMs = 30000; // a sanitizer build starts slowly
constexpr int exitTimeoutMs = 20000;

juce::StringArray findWindows (const juce::String& namePattern, pid_t pid = 0)
{
    juce::StringArray command { "xdotool", "search", "--all", "--onlyvisible" };

    if (pid > 0)
        command.addArray ({ "--pid", juce::String (pid) });

    command.addArray ({ "--name", namePattern });

    auto windows = juce::StringArray::fromLines (runTool (command));
    windows.removeEmptyStrings();
    return windows;
}

juce::String focusedWindow() { return runTool ({ "xdotool", "getwindowfocus", "-f" }); }

void pressKey (const juce::String& window, const juce::String& key)
{
    runTool ({ "xdotool", "windowfocus", "--sync", window });
    runTool ({ "xdotool", "key", key });
}

// The model's settings options, for all users (the file it writes) or for this user.
juce::PropertiesFile::Options settingsOptions (bool commonToAllUsers)
{
    auto options = ModelSettings::options();
    options.commonToAllUsers = commonToAllUsers;
    return options;
}

// What a test can see of a file it must not touch.
juce::String snapshot (const juce::File& file)
{
    if (! file.exists())
        return "missing";

    return juce::String (file.getSize()) + " bytes, modified " + file.getLastModificationTime().toISO8601 (true);
}
} // namespace

class KeyloomProgramGui : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
            << "needs an X display: run through scripts/run-under-xvfb";
        ASSERT_TRUE (program.existsAsFile()) << program.getFullPathName();
        ASSERT_TRUE (findWindows (titlePattern).isEmpty()) << "a Keyloom window is already open on this display";

        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("keyloom-program-test-" + juce::String (::getpid()), {}, false);
        const auto runtimeDir = folder.getChildFile ("run");
        ASSERT_TRUE (runtimeDir.createDirectory().wasOk());
        ::chmod (folder.getFullPathName().toRawUTF8(), 0700);
        ::chmod (runtimeDir.getFullPathName().toRawUTF8(), 0700);
        settingsFile = folder.getChildFile ("OrbiqPlus.conf");

        // The programs started here inherit these: the settings go to the test's folder, and the
        // instance channel stays apart from a Keyloom the user may be running.
        ::setenv ("KEYLOOM_SETTINGS_FILE", settingsFile.getFullPathName().toRawUTF8(), 1);
        ::setenv ("XDG_RUNTIME_DIR", runtimeDir.getFullPathName().toRawUTF8(), 1);

        for (bool common : { true, false })
            untouched.set (settingsOptions (common).getDefaultFile().getFullPathName(),
                           snapshot (settingsOptions (common).getDefaultFile()));
    }

    void TearDown() override
    {
        programs.clear();

        for (const auto& path : untouched.getAllKeys())
            EXPECT_EQ (snapshot (juce::File (path)), untouched[path]) << "the tests changed " << path;

        ::unsetenv ("KEYLOOM_SETTINGS_FILE");
        ::unsetenv ("XDG_RUNTIME_DIR");
        std::filesystem::remove_all (folder.getFullPathName().toStdString()); // juce::File cannot delete a socket
    }

    ChildProgram& startKeyloom (const juce::String& name)
    {
        auto& started = *programs.add (new ChildProgram());
        EXPECT_TRUE (started.start ({ program.getFullPathName() }, folder.getChildFile (name + ".log")));
        return started;
    }

    // The id of the program's window once it shows, or empty.
    juce::String waitForWindow (ChildProgram& keyloom)
    {
        juce::StringArray windows;
        waitUntil ([&]
                   {
                       windows = findWindows (titlePattern, keyloom.getPid());
                       return ! windows.isEmpty() || ! keyloom.isRunning(); },
                   startTimeoutMs);

        EXPECT_EQ (windows.size(), 1) << keyloom.describe();
        return windows[0];
    }

    void expectCleanExit (ChildProgram& keyloom)
    {
        EXPECT_TRUE (keyloom.waitForExit (exitTimeoutMs));
        EXPECT_TRUE (keyloom.exitedCleanly()) << keyloom.describe();
    }

    void expectSettingsWithTheMappingTree()
    {
        ASSERT_TRUE (settingsFile.existsAsFile());
        juce::PropertiesFile settings (settingsFile, settingsOptions (true));
        const auto modes = settings.getXmlValue ("modes");
        ASSERT_NE (modes, nullptr);
        EXPECT_TRUE (modes->hasTagName ("modes"));
        EXPECT_EQ (modes->getNumChildElements(), 5);

        for (auto* map : modes->getChildIterator())
            EXPECT_TRUE (map->hasTagName ("map")) << map->getTagName();
    }

    const juce::File program { KEYLOOM_PROGRAM };
    juce::File folder, settingsFile;
    juce::StringPairArray untouched;
    juce::OwnedArray<ChildProgram> programs;
};

TEST_F (KeyloomProgramGui, QuitsOnEscapeOrCloseWritingTheSettings)
{
    struct Case
    {
        const char* name;
        std::function<void (const juce::String& window)> quit;
    };

    const Case cases[] {
        { "Escape key", [] (const juce::String& window)
          { pressKey (window, "Escape"); } },
        { "close request", [] (const juce::String& window)
          { EXPECT_TRUE (sendCloseRequest (window.getLargeIntValue())); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        settingsFile.deleteFile();

        auto& keyloom = startKeyloom (c.name);
        const auto window = waitForWindow (keyloom);
        ASSERT_TRUE (window.isNotEmpty());
        EXPECT_EQ (runTool ({ "xdotool", "getwindowname", window }), "Keyloom V2.19");

        c.quit (window);

        expectCleanExit (keyloom);
        expectSettingsWithTheMappingTree();
    }
}

TEST_F (KeyloomProgramGui, SecondStartEndsAndBringsTheFirstWindowToTheFront)
{
    auto& first = startKeyloom ("first");
    const auto firstWindow = waitForWindow (first);
    ASSERT_TRUE (firstWindow.isNotEmpty());

    // Another program's window takes the keyboard focus away from Keyloom.
    const juce::String otherTitle { "Keyloom test: another program" };
    auto& other = *programs.add (new ChildProgram());
    ASSERT_TRUE (other.start ({ "xmessage", "-title", otherTitle, otherTitle }, folder.getChildFile ("xmessage.log")));
    juce::String otherWindow;
    ASSERT_TRUE (waitUntil ([&]
                            {
                                otherWindow = findWindows ("^" + otherTitle + "$")[0];
                                return otherWindow.isNotEmpty(); },
                            startTimeoutMs))
        << other.describe();
    runTool ({ "xdotool", "windowfocus", "--sync", otherWindow });
    ASSERT_EQ (focusedWindow(), otherWindow);

    auto& second = startKeyloom ("second");
    bool secondShowedAWindow = false;
    EXPECT_TRUE (waitUntil ([&]
                            {
                                secondShowedAWindow = secondShowedAWindow || ! findWindows (titlePattern, second.getPid()).isEmpty();
                                return ! second.isRunning(); },
                            exitTimeoutMs));
    EXPECT_TRUE (second.exitedCleanly()) << second.describe();
    EXPECT_FALSE (secondShowedAWindow);

    EXPECT_TRUE (first.isRunning()) << first.describe();
    EXPECT_EQ (findWindows (titlePattern).joinIntoString (" "), firstWindow);
    EXPECT_TRUE (waitUntil ([&]
                            { return focusedWindow() == firstWindow; },
                            5000))
        << "the focus stayed on " << focusedWindow();

    pressKey (firstWindow, "Escape");
    expectCleanExit (first);
    expectSettingsWithTheMappingTree();
}

TEST_F (KeyloomProgramGui, AttachesTheSimulatedUnitsItIsAskedFor)
{
    ::setenv ("KEYLOOM_SIMULATE", "vantor, surel", 1);
    auto& keyloom = startKeyloom ("simulated");
    ::unsetenv ("KEYLOOM_SIMULATE");

    const auto window = waitForWindow (keyloom);
    ASSERT_TRUE (window.isNotEmpty());
    const auto log = folder.getChildFile ("simulated.log");
    EXPECT_TRUE (waitUntil ([&]
                            { return log.loadFileAsString().contains ("Simulated unit attached: Orbiq Surel"); },
                            startTimeoutMs))
        << keyloom.describe();
    EXPECT_TRUE (log.loadFileAsString().contains ("Simulated unit attached: Orbiq Vantor")) << keyloom.describe();

    pressKey (window, "Escape");
    expectCleanExit (keyloom);
}

TEST_F (KeyloomProgramGui, SaysWhatIsWrongWithTheSimulateSettingAndRunsWithoutUnits)
{
    ::setenv ("KEYLOOM_SIMULATE", "vantor,banjo", 1);
    auto& keyloom = startKeyloom ("wrongly simulated");
    ::unsetenv ("KEYLOOM_SIMULATE");

    const auto window = waitForWindow (keyloom);
    ASSERT_TRUE (window.isNotEmpty());
    juce::String alert;
    EXPECT_TRUE (waitUntil ([&]
                            {
                                alert = findWindows ("^No simulated unit$", keyloom.getPid())[0];
                                return alert.isNotEmpty(); },
                            startTimeoutMs))
        << keyloom.describe();
    EXPECT_TRUE (keyloom.describe().contains ("\"banjo\" is not a unit")) << keyloom.describe();
    EXPECT_FALSE (keyloom.describe().contains ("Simulated unit attached")) << keyloom.describe();

    pressKey (alert, "Return");
    EXPECT_TRUE (waitUntil ([&]
                            { return findWindows ("^No simulated unit$", keyloom.getPid()).isEmpty(); },
                            5000));
    pressKey (window, "Escape");
    expectCleanExit (keyloom);
}
