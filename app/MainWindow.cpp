#include "MainWindow.h"

namespace
{
constexpr juce::uint32 backgroundColour = 0xffeeeeee;
constexpr int escapeKeyCode = 27;

// Stands in for the main view until the editor exists; it has the main view's size.
std::unique_ptr<juce::Component> createContent()
{
    auto content = std::make_unique<juce::Component>();
    content->setSize (1000, 576);
    return content;
}
} // namespace

MainApp::MainWindow::MainWindow (const juce::String& title)
    : juce::DocumentWindow (title,
                            juce::Colour (backgroundColour),
                            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton,
                            true)
{
    setUsingNativeTitleBar (true);
    setContentOwned (createContent().release(), true);
    centreWithSize (getWidth(), getHeight());
    setVisible (true);
    setResizable (false, false);
}

void MainApp::MainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}

bool MainApp::MainWindow::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == escapeKeyCode)
    {
        juce::JUCEApplication::quit();
        return true;
    }

    return juce::DocumentWindow::keyPressed (key);
}
