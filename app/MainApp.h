#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace keyloom
{
class InstanceListener;
class SimulatedUnit;
class TerminalLines;

// The application object. Start-up creates the device model and then the main window; shut-down
// deletes the window first and the model last, whose destructor writes the settings file.
class MainApp : public juce::JUCEApplication
{
public:
    class MainWindow;

    MainApp();
    ~MainApp() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    void systemRequestedQuit() override;
    void memoryWarningReceived() override;
    bool backButtonPressed() override;

private:
    void listenForLaterStarts();
    void openHandedOver (const juce::String& handedOver);
    void handOverToRunningInstance();
    juce::Result attachSimulatedUnits();

    // Light, to match the editor's panel; it outlives every window.
    juce::LookAndFeel_V4 lookAndFeel { juce::LookAndFeel_V4::getLightColourScheme() };
    std::unique_ptr<InstanceListener> instanceListener;

    // Units named by KEYLOOM_SIMULATE, on virtual ports in this process; they outlive the window.
    std::vector<std::unique_ptr<SimulatedUnit>> simulatedUnits;
    std::unique_ptr<TerminalLines> typedPresses;
    std::unique_ptr<MainWindow> mainWindow;

    JUCE_DECLARE_NON_COPYABLE (MainApp)
};

} // namespace keyloom
