/*
 * Starts the built program as a child process and judges it from outside, by its windows, keyboard
 * focus, log and settings file. Each test waits for the window before it sends input, since the
 * window's id is the target of keys and close requests, and ends by expecting a clean exit. The
 * settings are read only after that exit. The fixture owns the child programs until TearDown, so
 * references to them stay valid throughout a test.
 */
#include "KeyloomProgramGui.h"
#include "CloseRequest.h"

namespace keyloom
{

TEST_F (KeyloomProgramGui, QuitsOnEscapeOrCloseWritingTheSettings)
{
    struct Case
    {
        const char* name;
        // Only sends the request to quit; the loop below waits for the exit.
        std::function<void (const juce::String& window)> quit;
    };

    const Case cases[] {
        { "Escape key", [] (const juce::String& window)
          { pressKey (window, "Escape"); } },
        { "close request", [] (const juce::String& window)
          { EXPECT_TRUE (sendCloseRequest ((unsigned long) window.getLargeIntValue())); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Without this the second case could pass on the file the first one left behind.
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
                                // Indexing an empty StringArray gives an empty string, so a search
                                // without a match simply polls again.
                                otherWindow = findWindows ("^" + otherTitle + "$")[0];
                                return otherWindow.isNotEmpty(); },
                            startTimeoutMs))
        << other.describe();
    runTool ({ "xdotool", "windowfocus", "--sync", otherWindow });
    // Keyloom must have lost the focus here, or the focus check at the end would pass without the
    // second start doing anything.
    ASSERT_EQ (focusedWindow(), otherWindow);

    // Inherits the same runtime folder as the first program, and so can find its instance channel.
    auto& second = startKeyloom ("second");
    bool secondShowedAWindow = false;
    EXPECT_TRUE (waitUntil ([&]
                            {
                                // Once set, the flag stays set, so a window seen in one poll
                                // counts even if it is gone by the next.
                                secondShowedAWindow = secondShowedAWindow || ! findWindows (titlePattern, second.getPid()).isEmpty();
                                return ! second.isRunning(); },
                            exitTimeoutMs));
    EXPECT_TRUE (second.exitedCleanly()) << second.describe();
    EXPECT_FALSE (secondShowedAWindow);

    EXPECT_TRUE (first.isRunning()) << first.describe();
    // Searches without a process id, so a window from either start counts; two ids joined by a
    // blank would not equal the first.
    EXPECT_EQ (findWindows (titlePattern).joinIntoString (" "), firstWindow);
    // The focus may move only after the second program has ended, hence the polling.
    EXPECT_TRUE (waitUntil ([&]
                            { return focusedWindow() == firstWindow; },
                            5000))
        << "the focus stayed on " << focusedWindow();

    quitWithEscape (firstWindow, first);
    expectSettingsWithTheMappingTree();
}

TEST_F (KeyloomProgramGui, AttachesTheSimulatedUnitsItIsAskedFor)
{
    // The blank after the comma is deliberate input: the name behind it must still be recognised.
    auto& keyloom = startKeyloomSimulating ("simulated", "vantor, surel");

    const auto window = waitForWindow (keyloom);
    ASSERT_TRUE (window.isNotEmpty());
    const auto log = folder.getChildFile ("simulated.log");
    EXPECT_TRUE (waitUntil ([&]
                            { return log.loadFileAsString().contains ("Simulated unit attached: Orbiq Surel"); },
                            startTimeoutMs))
        << keyloom.describe();
    // Checked once, without polling: the unit named first must be in the log by the time the last
    // one is.
    EXPECT_TRUE (log.loadFileAsString().contains ("Simulated unit attached: Orbiq Vantor")) << keyloom.describe();

    quitWithEscape (window, keyloom);
}

TEST_F (KeyloomProgramGui, SaysWhatIsWrongWithTheSimulateSettingAndRunsWithoutUnits)
{
    auto& keyloom = startKeyloomSimulating ("wrongly simulated", "vantor,banjo");

    const auto window = waitForWindow (keyloom);
    ASSERT_TRUE (window.isNotEmpty());
    ASSERT_TRUE (waitForDialog ("No simulated unit", keyloom).isNotEmpty());
    EXPECT_TRUE (keyloom.describe().contains ("\"banjo\" is not a unit")) << keyloom.describe();
    // One wrong name rejects the whole list: vantor alone is valid, yet it must not be attached
    // either.
    EXPECT_FALSE (keyloom.describe().contains ("Simulated unit attached")) << keyloom.describe();

    answerBox ("No simulated unit", keyloom);
    // The box hands the focus back to the window only once it has gone; until then Escape is the
    // box's, so press it again until the program ends.
    quitWithEscape (window, keyloom);
}

} // namespace keyloom
