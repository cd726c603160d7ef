#include "ContentComponent.h"
#include "MainWindow.h"
#include "OrbiqPlus.h"

#include "../MessageLoop.h"
#include "../ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

namespace keyloom
{

// These open a real window and need an X display. The user's preferences (the zoom) come from a
// folder of the test's own.
class MainWindowGui : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
            << "needs an X display: run through scripts/run-under-xvfb";
        ASSERT_TRUE (preferencesFolder.createDirectory().wasOk());
    }

    void TearDown() override
    {
        juce::Desktop::getInstance().setGlobalScaleFactor (1.0f);
        preferencesFolder.deleteRecursively();
    }

    const juce::File preferencesFolder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("keyloom-preferences", {}, false);
    ScopedEnvironmentVariable preferences { "KEYLOOM_PREFERENCES_FILE", preferencesFolder.getChildFile ("preferences.xml").getFullPathName().toRawUTF8() };
};

TEST_F (MainWindowGui, OpensCentredAtItsContentSizeWithAFixedFrame)
{
    MainApp::MainWindow window ("Keyloom V2.19");
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);

    EXPECT_EQ (window.getName(), "Keyloom V2.19");
    EXPECT_TRUE (window.isVisible());
    EXPECT_EQ (window.getBackgroundColour(), juce::Colour (0xffeeeeee));
    EXPECT_TRUE (window.isUsingNativeTitleBar());
    EXPECT_EQ (window.getMenuBarComponent(), nullptr);

    EXPECT_FALSE (window.isResizable());
    const auto flags = peer->getStyleFlags();
    EXPECT_NE (flags & juce::ComponentPeer::windowHasMinimiseButton, 0);
    EXPECT_NE (flags & juce::ComponentPeer::windowHasCloseButton, 0);
    EXPECT_EQ (flags & juce::ComponentPeer::windowHasMaximiseButton, 0);
    EXPECT_EQ (flags & juce::ComponentPeer::windowIsResizable, 0);

    auto* content = window.getContentComponent();
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (window.getBounds().getWidth(), content->getWidth());
    EXPECT_EQ (window.getBounds().getHeight(), content->getHeight());

    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    const auto offCentre = window.getBounds().getCentre() - display->userArea.getCentre();
    EXPECT_LE (std::abs (offCentre.x), 1) << window.getBounds().toString() << " in " << display->userArea.toString();
    EXPECT_LE (std::abs (offCentre.y), 1) << window.getBounds().toString() << " in " << display->userArea.toString();
}

// Escape stops the message loop of this test process; ctest runs each test in a process of its own.
TEST_F (MainWindowGui, EscapeQuitsAndOtherKeysPassOn)
{
    MainApp::MainWindow window ("Keyloom V2.19");
    auto* messageManager = juce::MessageManager::getInstance();

    for (const auto& key : { juce::KeyPress ('m'), juce::KeyPress (juce::KeyPress::F1Key), juce::KeyPress (juce::KeyPress::returnKey) })
    {
        EXPECT_FALSE (window.keyPressed (key)) << key.getTextDescription();
        EXPECT_FALSE (messageManager->hasStopMessageBeenSent()) << key.getTextDescription();
    }

    EXPECT_TRUE (window.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (messageManager->hasStopMessageBeenSent());
}

// A control that has the keyboard focus goes with its section when the window closes; the view
// must not ask the sections already gone where the focus goes next.
TEST_F (MainWindowGui, ClosesWithASurfaceControlFocused)
{
    auto window = std::make_unique<MainApp::MainWindow> ("Keyloom V2.19");
    auto* content = dynamic_cast<ContentComponent*> (window->getContentComponent());
    ASSERT_NE (content, nullptr);
    auto& knob = *content->getSurface().pictureOf (65);

    window->toFront (true);
    ASSERT_TRUE (dispatchUntil ([&knob]
                                {
                                    knob.grabKeyboardFocus();
                                    return knob.hasKeyboardFocus (false); }));

    window.reset();
}

TEST_F (MainWindowGui, FollowsTheEditorBetweenMasterAndExtenderLayout)
{
    MainApp::MainWindow window ("Keyloom V2.19");
    auto* content = window.getContentComponent();
    ASSERT_NE (content, nullptr);

    EXPECT_EQ (window.getWidth(), 1000);
    EXPECT_EQ (window.getHeight(), 576);

    content->keyPressed (juce::KeyPress ('x'));
    EXPECT_EQ (window.getWidth(), 786);
    EXPECT_EQ (window.getHeight(), 576);

    content->keyPressed (juce::KeyPress ('m'));
    EXPECT_EQ (window.getWidth(), 1000);
}

// Each zoom key moves one step along 75..200 %. The window takes its content's size at that zoom
// and keeps its corner on the screen where it fits there; the content keeps its own size, so the
// controls stay under the picture. The last zoom is remembered for the next window.
TEST_F (MainWindowGui, ZoomKeysScaleTheWindowInStepsAndTheLastIsRemembered)
{
    MainApp::MainWindow window ("Keyloom V2.19");
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    const auto screen = display->userArea; // in the screen's pixels while the zoom is 100 %
    const juce::Point<int> corner { 20, 30 };
    window.setTopLeftPosition (corner);

    const auto ctrl = juce::ModifierKeys::ctrlModifier;
    const struct
    {
        juce::KeyPress key;
        int percent;
    } presses[] = {
        { { '=', ctrl, 0 }, 125 },
        { { '-', ctrl, 0 }, 100 },
        { { '-', ctrl, 0 }, 75 },
        { { juce::KeyPress::numberPadSubtract, ctrl, 0 }, 75 },
        { { '0', ctrl, 0 }, 100 },
        { { '+', ctrl | juce::ModifierKeys::shiftModifier, 0 }, 125 },
        { { juce::KeyPress::numberPadAdd, ctrl, 0 }, 150 },
        { { '=', ctrl, 0 }, 175 },
        { { '=', ctrl, 0 }, 200 },
        { { '=', ctrl, 0 }, 200 },
    };

    for (const auto& press : presses)
    {
        const auto description = press.key.getTextDescription() + " to " + juce::String (press.percent) + " %";
        EXPECT_TRUE (window.keyPressed (press.key)) << description;

        const auto shown = peer->getBounds();
        EXPECT_EQ (shown.getWidth(), 1000 * press.percent / 100) << description;
        EXPECT_EQ (shown.getHeight(), 576 * press.percent / 100) << description;
        EXPECT_EQ (window.getContentComponent()->getLocalBounds(), juce::Rectangle<int> (1000, 576)) << description;

        // A window grown past the screen's edge moves back in as far as it has to.
        const auto keptIn = [] (int start, int length, int low, int high)
        { return juce::jmax (low, juce::jmin (start, high - length)); };
        const juce::Point<int> expected { keptIn (corner.x, shown.getWidth(), screen.getX(), screen.getRight()),
                                          keptIn (corner.y, shown.getHeight(), screen.getY(), screen.getBottom()) };
        EXPECT_EQ (shown.getTopLeft(), expected) << description;
    }

    EXPECT_FALSE (window.keyPressed ({ '=', 0, 0 })) << "= alone is no zoom key";
    EXPECT_FALSE (OrbiqPlus::getInstance()->canUndo()) << "a zoom step is no step of the history";

    MainApp::MainWindow next ("Keyloom V2.19");
    ASSERT_NE (next.getPeer(), nullptr);
    EXPECT_EQ (next.getPeer()->getBounds().getWidth(), 2000);
}

} // namespace keyloom
