#include "EditorProgramGui.h"

#include "BoundValues.h"
#include "OrbiqPlus.h"
#include "ReceivedMapping.h"
#include "SimulatedUnit.h"

namespace keyloom
{

namespace
{
    // Points of the editor's window used by the learn test, in the master layout.
    const juce::Point<int> firstKnob { 53, 151 };
    const juce::Rectangle<int> learnSign { 32, 82, 40, 18 };
    const juce::Rectangle<int> learnHint { 100, 80, 650, 22 };

    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }

    // The table the simulated unit prints when it receives the mapping the editor holds right after
    // start-up.
    juce::String tableOfTheStartMapping()
    {
        auto model = OrbiqPlus::createDetached();
        applyBoundValues (*model);
        SimulatedUnit unit (UnitModel::vantor);
        model->setDeviceName (unit.getPortName());
        EXPECT_TRUE (model->sendMapping().wasOk());
        const auto received = unit.waitForMapping (0, 10000);
        return received.has_value() ? formatMappingTable (*received) : juce::String();
    }
} // namespace

class LearnProgramGui : public EditorProgramGui
{
protected:
    void connectToTheUnit (const juce::String& window, ChildProgram& keyloom)
    {
        const auto chooser = clickUntilWindow (window, connectButton, "Select your device", keyloom);
        ASSERT_TRUE (chooser.isNotEmpty()) << keyloom.describe();

        // The chooser's Connect button, at (90, 160, 100, 30) of its 300 x 200 content, which sits at
        // the bottom of the dialog's window.
        const auto size = geometryOf (chooser);
        clickAt (chooser, { 140 + (size.getWidth() - 300) / 2, size.getHeight() - 25 });
        waitForDialogToClose ("Select your device", keyloom);
    }
};

// The simulated unit is pressed from the editor's terminal; learn selects the knob it sends for.
// What the editor then shows (the knob selected, its message in the boxes) must be exactly what a
// click on the knob shows.
TEST_F (LearnProgramGui, TheUnitPressingAKnobSelectsItInLearn)
{
    auto& keyloom = startKeyloomSimulating ("learn", "vantor", ChildProgram::Input::typed);
    const auto window = waitForWindow (keyloom);
    ASSERT_TRUE (window.isNotEmpty());
    const auto log = folder.getChildFile ("learn.log");

    connectToTheUnit (window, keyloom);
    pickUserDefine (window, "Down");

    // Without a window manager nothing hands the keyboard focus back from the closed picker: a
    // click on the panel's edge does.
    clickAt (window, panelEdge);
    const auto nothingSelected = grab (window, "nothing-selected");
    pressKey (window, "l");

    // The learn sign, red on the display strip, shows before the unit is pressed.
    EXPECT_TRUE (waitUntil ([&]
                            {
                                const auto sign = grab (window, "learn-sign", learnSign).getPixelAt (4, 9);
                                return sign.getRed() > 150 && sign.getGreen() < 100; },
                            5000));

    const auto hintBefore = grab (window, "hint-before", learnHint);

    // The hint line tells what learn made of the message. Once in a CI run the hint stayed as it was
    // although the unit had sent; the press is repeated (a second press of the same knob selects the
    // same control), so that a single lost press does not decide the test.
    bool hintChanged = false;

    for (int press = 0; press < 3 && ! hintChanged; ++press)
    {
        ASSERT_TRUE (keyloom.sendInput ("65\n"));
        EXPECT_TRUE (waitUntil ([&]
                                { return log.loadFileAsString().contains ("control 65 sent B0 10 01"); },
                                10000))
            << keyloom.describe();
        hintChanged = waitUntil ([&]
                                 { return ! samePixels (grab (window, "hint-after", learnHint), hintBefore); },
                                 5000);
    }

    EXPECT_TRUE (hintChanged) << keyloom.describe();

    // The first Escape only ends learn (and its red border), the selection stays; the second quits.
    pressKey (window, "Escape");
    juce::Thread::sleep (500);
    ASSERT_TRUE (keyloom.isRunning());
    const auto learnt = grab (window, "learnt");

    clickAt (window, firstKnob);
    runTool ({ "xdotool", "mousemove", "--sync", "--window", window, juce::String (panelEdge.x), juce::String (panelEdge.y) });
    juce::Thread::sleep (500);
    const auto clicked = grab (window, "clicked");

    ASSERT_TRUE (learnt.isValid() && clicked.isValid() && nothingSelected.isValid());
    EXPECT_FALSE (samePixels (nothingSelected, clicked)) << "the comparison cannot tell a selection";
    EXPECT_TRUE (samePixels (learnt, clicked)) << "learn did not show knob 65 as its click does";

    quitWithEscape (window, keyloom);
}

TEST_F (EditorProgramGui, SendsTheMappingToTheUnitChosenInConnect)
{
    auto& keyloom = startKeyloomSimulating ("send", "vantor");

    const auto window = waitForWindow (keyloom);
    ASSERT_TRUE (window.isNotEmpty());
    const auto expected = tableOfTheStartMapping();
    ASSERT_TRUE (expected.isNotEmpty());

    clickAt (window, connectButton);
    pressChooserOk ("Select your device", keyloom);

    clickAt (window, sendButton);
    ASSERT_TRUE (waitForDialog ("Send Mapping", keyloom).isNotEmpty());

    const auto log = folder.getChildFile ("send.log");
    EXPECT_TRUE (waitUntil ([&]
                            { return log.loadFileAsString().contains (expected); },
                            10000))
        << "the unit did not print the mapping the editor holds\n"
        << keyloom.describe();

    answerBox ("Send Mapping", keyloom);
    quitWithEscape (window, keyloom);
}

TEST_F (EditorProgramGui, SavesThroughTheChooserAndLoadsTheFileBack)
{
    auto& keyloom = startKeyloom ("files");
    const auto window = waitForWindow (keyloom);
    ASSERT_TRUE (window.isNotEmpty());
    const auto file = folder.getChildFile ("user.keyloom");

    pickUserDefine (window, "Down");
    clickAt (window, saveButton);
    chooseFile ("Save Mapping", file, keyloom);

    // What the editor saved is the user mode's map as it stands after start-up.
    auto expected = OrbiqPlus::createDetached();
    expected->setCurrentMode (ControlMode::UserMcp);
    expected->refreshProtocol();
    applyBoundValues (*expected);
    const auto expectedFile = folder.getChildFile ("expected.keyloom");
    ASSERT_TRUE (expected->saveMapping (expectedFile).wasOk());
    ASSERT_TRUE (waitUntil ([&]
                            { return file.existsAsFile(); },
                            5000))
        << keyloom.describe();
    EXPECT_EQ (file.loadFileAsString(), expectedFile.loadFileAsString());

    // Back to Mackie, then the load makes the user mode current again; the settings written at
    // exit name the current mode.
    pickUserDefine (window, "Up");
    clickAt (window, loadButton);
    chooseFile ("Load Mapping", file, keyloom);

    quitWithEscape (window, keyloom);
    expectSettingsWithTheMappingTree();

    juce::PropertiesFile settings (settingsFile, settingsOptions (true));
    const auto modes = settings.getXmlValue ("modes");
    ASSERT_NE (modes, nullptr);
    EXPECT_EQ (modes->getStringAttribute ("current"), "usrdef-mcp");
}

// Once a box or dialog the editor opened has closed, its keys work again at once: X and M change
// the layout without a click in the window first.
TEST_F (EditorProgramGui, KeysWorkRightAfterADialogCloses)
{
    auto& keyloom = startKeyloom ("keys after dialogs");
    const auto window = waitForWindow (keyloom);
    ASSERT_TRUE (window.isNotEmpty());

    // Without a window manager a click gives the window the keyboard focus at first.
    clickAt (window, panelEdge);

    const struct
    {
        const char* opening; // a key, or empty for the Send Data button
        const char* title;
        const char* closing;
        const char* layoutKey;
        int width;
    } cases[] = {
        { "F1", "About Keyloom", "Escape", "x", 786 },
        { "", "Send Mapping", "Return", "m", 1000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        juce::String dialog;
        ASSERT_TRUE (waitUntil ([&]
                                {
                                    if (juce::String (c.opening).isEmpty())
                                        clickAt (window, sendButton);
                                    else
                                        pressKey (window, c.opening);

                                    return waitUntil ([&]
                                                      { return findWindows ("^" + juce::String (c.title) + "$", keyloom.getPid()).size() > 0; },
                                                      2000); },
                                startTimeoutMs));

        answerBox (c.title, keyloom, c.closing);
        juce::Thread::sleep (settleMs);

        // No click in the window: only the keys, repeated in case one is lost while the focus moves.
        EXPECT_TRUE (waitUntil ([&]
                                {
                                    pressKey (window, c.layoutKey);
                                    return waitUntil ([&]
                                                      { return geometryOf (window).getWidth() == c.width; },
                                                      500); },
                                5000))
            << "the window stayed " << geometryOf (window).getWidth() << " wide";
    }

    quitWithEscape (window, keyloom);
}

} // namespace keyloom
