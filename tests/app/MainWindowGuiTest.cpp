#include "MainWindow.h"

#include <gtest/gtest.h>

// These open a real window and need an X display.
class MainWindowGui : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
            << "needs an X display: run through scripts/run-under-xvfb";
    }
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
