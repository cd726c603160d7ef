#include "MainApp.h"

#include "AppInfo.h"
#include "CloseRequests.h"
#include "InstanceChannel.h"
#include "MainWindow.h"

#include "FirmwareUpgradeComponent.h"
#include "NameLists.h"
#include "OrbiqPlus.h"
#include "SimulateSetting.h"
#include "SimulatedUnit.h"
#include "SystemMidi.h"
#include "TerminalLines.h"

#include <iostream>

namespace keyloom
{

namespace
{
    constexpr int handOverTimeoutMs = 2000;

    void report (const juce::String& message)
    {
        juce::Logger::outputDebugString (AppInfo::name() + ": " + message);
    }

    // The mapping file a start names: its first argument, taken from the folder it started in.
    juce::File mappingFileNamedAtStart()
    {
        const auto arguments = juce::JUCEApplicationBase::getCommandLineParameterArray();

        if (arguments.isEmpty() || arguments[0].isEmpty())
            return {};

        return juce::File::getCurrentWorkingDirectory().getChildFile (arguments[0]);
    }
} // namespace

MainApp::MainApp() = default;
MainApp::~MainApp() = default;

const juce::String MainApp::getApplicationName() { return AppInfo::name(); }
const juce::String MainApp::getApplicationVersion() { return AppInfo::version(); }
bool MainApp::moreThanOneInstanceAllowed() { return false; }

// JUCE has already checked for a running instance before calling this; a second start never
// gets here but goes straight to shutdown().
void MainApp::initialise (const juce::String&)
{
    quietSystemMidiDiagnostics();
    keepMessageWindowThroughCloseRequests();
    listenForLaterStarts();

    for (int number = 0; number < pitchBendNameCount; ++number)
        setPitchBendName (number, "---");

    const auto simulation = attachSimulatedUnits();
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    OrbiqPlus::getInstance();
    mainWindow = std::make_unique<MainWindow> (AppInfo::windowTitle());

    if (const auto file = mappingFileNamedAtStart(); file != juce::File())
        mainWindow->loadMappingFile (file);

    // Shown once the window is there, so that the message stands in front of it.
    if (simulation.failed())
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                                "No simulated unit",
                                                simulation.getErrorMessage());
}

void MainApp::shutdown()
{
    if (isInitialising()) // initialise() never ran: JUCE found a running instance
    {
        handOverToRunningInstance();
        return;
    }

    instanceListener.reset();
    mainWindow.reset();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    OrbiqPlus::deleteInstance();
    typedPresses.reset();
    simulatedUnits.clear();
}

// Where JUCE delivers a later start's command line itself (not on every system), it comes as it
// was typed, relative to a folder this instance does not know; the channel of our own carries the
// file already found, so JUCE's copy is left out rather than opening the file twice.
void MainApp::anotherInstanceStarted (const juce::String&) {}

// What a later start hands over is the absolute path of the mapping file it names, or nothing;
// the text is only ever a file to load.
void MainApp::openHandedOver (const juce::String& handedOver)
{
    if (mainWindow == nullptr)
        return;

    mainWindow->toFront (true);

    if (juce::File::isAbsolutePath (handedOver))
        mainWindow->openHandedOver (juce::File (handedOver));
}

// Log-off, shut-down or the taskbar's Close: the same question as the close button, but never in the
// middle of a flash, which would leave the unit half-written.
void MainApp::systemRequestedQuit()
{
    if (askToStopRunningFlash())
        return;

    if (mainWindow != nullptr)
        mainWindow->quitWhenEditsAreKept();
    else
        quit();
}
void MainApp::memoryWarningReceived() {}
bool MainApp::backButtonPressed() { return false; }

// JUCE's own handover of a second start's command line does not reach the running instance on
// every system, so it listens on a channel of its own. Without it the program still runs.
void MainApp::listenForLaterStarts()
{
    juce::String address;
    auto result = InstanceChannel::findDefaultAddress (AppInfo::name(), address);

    if (result.wasOk())
    {
        instanceListener = std::make_unique<InstanceListener> (address,
                                                               [this] (const juce::String& handedOver)
                                                               { openHandedOver (handedOver); });
        result = instanceListener->start();
    }

    if (result.failed())
    {
        instanceListener.reset();
        report ("a later start cannot bring this window to the front. " + result.getErrorMessage());
    }
}

// Without hardware, simulated units stand in for it; what they receive goes to standard output so
// that whoever started the editor sees it. With a wrong setting the editor runs without units.
juce::Result MainApp::attachSimulatedUnits()
{
    std::vector<UnitModel> models;
    const auto result = readSimulateSetting (models);

    if (result.failed())
    {
        report (result.getErrorMessage());
        return result;
    }

    for (const auto model : models)
    {
        auto unit = std::make_unique<SimulatedUnit> (model);
        unit->setReporter ([] (const juce::String& text)
                           { std::cout << text << std::endl; });
        std::cout << "Simulated unit attached: " << unit->getPortName() << std::endl;
        simulatedUnits.push_back (std::move (unit));
    }

    // A control id typed in the terminal presses that control on the first unit.
    if (! simulatedUnits.empty())
    {
        auto* first = simulatedUnits.front().get();
        std::cout << first->operateTyped ({}) << std::endl;
        typedPresses = std::make_unique<TerminalLines> ([first] (const juce::String& line)
                                                        { std::cout << first->operateTyped (line) << std::endl; });
    }

    return result;
}

void MainApp::handOverToRunningInstance()
{
    juce::String address;
    auto result = InstanceChannel::findDefaultAddress (AppInfo::name(), address);

    if (result.wasOk())
    {
        const auto file = mappingFileNamedAtStart();
        result = InstanceChannel::handOver (address, file != juce::File() ? file.getFullPathName() : juce::String(), handOverTimeoutMs);
    }

    if (result.failed())
        report ("already running, but it could not be brought to the front. " + result.getErrorMessage());
}

} // namespace keyloom
