#include "MainWindow.h"

#include "ContentComponent.h"
#include "OrbiqPlus.h"
#include "SurfacePictures.h"

namespace keyloom
{

namespace
{
    constexpr juce::uint32 backgroundColour = 0xffeeeeee;
    constexpr int escapeKeyCode = 27;
} // namespace

MainApp::MainWindow::MainWindow (const juce::String& title)
    : juce::DocumentWindow (title,
                            juce::Colour (backgroundColour),
                            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton,
                            true)
{
    setUsingNativeTitleBar (true);
    setContentOwned (new ContentComponent (*OrbiqPlus::getInstance()), true);
    centreWithSize (getWidth(), getHeight());
    setVisible (true);
    setResizable (false, false);

    // The icon is decoded once the window is up, so that it does not delay the first picture.
    juce::Component::SafePointer<MainWindow> window (this);
    juce::MessageManager::callAsync ([window]
                                     {
                                         if (auto* peer = window != nullptr ? window->getPeer() : nullptr)
                                             peer->setIcon (SurfacePictures::windowIcon()); });
}

void MainApp::MainWindow::loadMappingFile (const juce::File& file)
{
    if (auto* content = dynamic_cast<ContentComponent*> (getContentComponent()))
        content->loadMappingFile (file);
}

void MainApp::MainWindow::openHandedOver (const juce::File& file)
{
    if (auto* content = dynamic_cast<ContentComponent*> (getContentComponent()))
        content->openHandedOver (file);
}

void MainApp::MainWindow::quitWhenEditsAreKept()
{
    if (auto* content = dynamic_cast<ContentComponent*> (getContentComponent()))
        content->askToQuit ([]
                            { juce::JUCEApplication::quit(); });
}

void MainApp::MainWindow::closeButtonPressed()
{
    quitWhenEditsAreKept();
}

// The window itself takes the keyboard focus when it comes back from a closed dialog with no
// control to return it to; the editor takes it over, so that its keys work without a click first.
void MainApp::MainWindow::focusGained (juce::Component::FocusChangeType)
{
    if (auto* content = getContentComponent())
        content->grabKeyboardFocus();
}

bool MainApp::MainWindow::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == escapeKeyCode)
    {
        // The key reaches the window directly while no control has the focus (after a dialog).
        if (auto* content = dynamic_cast<ContentComponent*> (getContentComponent()); content != nullptr && content->endLearn())
            return true;

        quitWhenEditsAreKept();
        return true;
    }

    if (zoom.keyPressed (key))
        return true;

    return juce::DocumentWindow::keyPressed (key);
}

} // namespace keyloom
