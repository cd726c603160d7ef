#pragma once

#include "ChildProgram.h"
#include "EventQueueNudge.h"
#include "ModelSettings.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace keyloom
{

// Starts the built Keyloom program on the tests' X display and watches it from outside, as a
// user would: through its window, its keyboard and the files it leaves.
inline const juce::String titlePattern { "^Keyloom V2\\.19$" };
inline constexpr int startTimeoutMs = 30000; // a sanitizer build starts slowly
inline constexpr int exitTimeoutMs = 20000;
inline constexpr int settleMs = 500;

inline juce::StringArray findWindows (const juce::String& namePattern, pid_t pid = 0)
{
    juce::StringArray command { "xdotool", "search", "--all", "--onlyvisible" };

    if (pid > 0)
        command.addArray ({ "--pid", juce::String (pid) });

    command.addArray ({ "--name", namePattern });

    // xdotool ends with an X error when a window goes while it looks (programs make and drop
    // windows all the time), which would read as no window: such a search is made again.
    juce::String output;

    for (int attempt = 0; attempt < 10; ++attempt)
    {
        output = runTool (command, 10000, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);

        if (! output.contains ("X Error"))
            break;
    }

    juce::StringArray windows;

    for (const auto& line : juce::StringArray::fromLines (output))
        if (const auto id = line.trim(); id.isNotEmpty() && id.containsOnly ("0123456789"))
            windows.add (id);

    return windows;
}

inline juce::String focusedWindow() { return runTool ({ "xdotool", "getwindowfocus", "-f" }); }

// Without a window manager the keyboard may follow the pointer, so the pointer goes to the window
// too.
inline void pressKey (const juce::String& window, const juce::String& key)
{
    runTool ({ "xdotool", "mousemove", "--window", window, "1", "1" });
    runTool ({ "xdotool", "windowfocus", "--sync", window });
    runTool ({ "xdotool", "key", key });
}

// The model's settings options, for all users (the file it writes) or for this user.
inline juce::PropertiesFile::Options settingsOptions (bool commonToAllUsers)
{
    auto options = ModelSettings::options();
    options.commonToAllUsers = commonToAllUsers;
    return options;
}

// What a test can see of a file it must not touch.
inline juce::String snapshot (const juce::File& file)
{
    if (! file.exists())
        return "missing";

    return juce::String (file.getSize()) + " bytes, modified " + file.getLastModificationTime().toISO8601 (true);
}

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

        // The programs started here inherit these: the settings go to the test's folder, the
        // user's preferences (the zoom) come from there, and the instance channel stays apart from
        // a Keyloom the user may be running.
        ::setenv ("KEYLOOM_SETTINGS_FILE", settingsFile.getFullPathName().toRawUTF8(), 1);
        ::setenv ("XDG_RUNTIME_DIR", runtimeDir.getFullPathName().toRawUTF8(), 1);
        ::setenv ("KEYLOOM_PREFERENCES_FILE", folder.getChildFile ("preferences.xml").getFullPathName().toRawUTF8(), 1);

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
        ::unsetenv ("KEYLOOM_PREFERENCES_FILE");
        std::filesystem::remove_all (folder.getFullPathName().toStdString()); // juce::File cannot delete a socket
    }

    // Starts the program with these arguments after its name, in the test's folder unless another
    // is given; with ChildProgram::Input::typed the test types at the program's terminal through sendInput.
    ChildProgram& startKeyloom (const juce::String& name, const juce::StringArray& arguments = {}, juce::File workingDirectory = {}, ChildProgram::Input input = ChildProgram::Input::shared)
    {
        juce::StringArray command { program.getFullPathName() };
        command.addArray (arguments);
        auto& started = *programs.add (new ChildProgram());
        EXPECT_TRUE (started.start (command, folder.getChildFile (name + ".log"), workingDirectory == juce::File() ? folder : workingDirectory, input));
        return started;
    }

    // Starts the program with the simulated units that KEYLOOM_SIMULATE names; with ChildProgram::Input::typed the
    // test types at the program's terminal through sendInput.
    ChildProgram& startKeyloomSimulating (const juce::String& name, const char* units, ChildProgram::Input input = ChildProgram::Input::shared)
    {
        ::setenv ("KEYLOOM_SIMULATE", units, 1);
        auto& started = startKeyloom (name, {}, {}, input);
        ::unsetenv ("KEYLOOM_SIMULATE");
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

        // Clicks, keys and close requests sent in the first moments after the window appeared were
        // seen to be lost under Xvfb on a loaded machine; the program gets a moment to settle.
        juce::Thread::sleep (settleMs);
        return windows[0];
    }

    // The id of the program's window with exactly this title once it shows, or empty.
    juce::String waitForDialog (const juce::String& title, ChildProgram& keyloom)
    {
        juce::String dialog;
        EXPECT_TRUE (waitUntil ([&]
                                {
                                    dialog = findWindows ("^" + title + "$", keyloom.getPid())[0];
                                    return dialog.isNotEmpty(); },
                                startTimeoutMs))
            << "no window " << title << "\n"
            << keyloom.describe();
        return dialog;
    }

    void waitForDialogToClose (const juce::String& title, ChildProgram& keyloom)
    {
        EXPECT_TRUE (waitUntil ([&]
                                { return findWindows ("^" + title + "$", keyloom.getPid()).isEmpty(); },
                                10000))
            << title << " stayed open";
    }

    // Presses a key in a message box until it closes: a key pressed before the box has taken the
    // focus is lost.
    void answerBox (const juce::String& title, ChildProgram& keyloom, const juce::String& key = "Return")
    {
        const auto box = waitForDialog (title, keyloom);
        ASSERT_TRUE (box.isNotEmpty());
        // A press is repeated only once the box has had time to close: a second key sent while a
        // busy program is still closing the box reaches the editor window instead (Escape quits).
        EXPECT_TRUE (waitUntil ([&]
                                {
                                    pressKey (box, key);
                                    return waitUntil ([&]
                                                      { return findWindows ("^" + title + "$", keyloom.getPid()).isEmpty(); },
                                                      2000); },
                                10000))
            << title << " stayed open";
    }

    // Escape quits. A key pressed while JUCE still moves the focus (just after the window appears
    // or comes to the front) is lost, so it is pressed again until the program ends.
    void quitWithEscape (const juce::String& window, ChildProgram& keyloom)
    {
        EXPECT_TRUE (waitUntil ([&]
                                {
                                    pressKey (window, "Escape");
                                    return keyloom.waitForExit (200); },
                                exitTimeoutMs));
        expectCleanExit (keyloom);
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
    EventQueueNudge nudge;
};

} // namespace keyloom
