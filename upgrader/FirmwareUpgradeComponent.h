#pragma once

#include "DeviceWorker.h"
#include "FirmwareServer.h"
#include "FlashEngine.h"
#include "FocusRing.h"
#include "MidiPortInfo.h"
#include "ProductCatalogue.h"
#include "ServerFetch.h"
#include "ShutdownBlock.h"
#include "UpgradeEnvironment.h"
#include "UpgradePrompts.h"

#include <array>
#include <juce_gui_basics/juce_gui_basics.h>

namespace keyloom
{
/** Opens the upgrade wizard for product, centred on parent, and returns when it is closed: first
    the warning (when showWarning; Cancel returns 0 at once), then the wizard in a modal dialog.
    serverMode: the firmware comes from the firmware index server rather than a local file. */
int runWizardDialogModal (ProductId product, juce::Component* parent, bool showWarning, bool serverMode);

/** For a quit request of the system: while a wizard of this process flashes a unit, asks whether
    to stop the flash and returns true (the program must not end in the middle of it); otherwise
    false. */
bool askToStopRunningFlash();

/** The upgrade wizard: five numbered steps with one button each, a progress bar, a status line and
    the instructions. A step's button starts the step's device work on the wizard's device worker
    and returns; the worker's report moves the wizard on, so the window paints and takes input
    throughout. Closing ends with the release of the units this wizard put into firmware-upgrade
    mode. Hidden developer keys: O, A, S, Escape, T, M and F1. */
class FirmwareUpgradeComponent final : public juce::Component, public juce::Button::Listener, private FlashEngine::Listener
{
public:
    static constexpr int stepCount = 5;
    static constexpr int repeatLimit = 20;

    FirmwareUpgradeComponent (ProductId product, bool serverMode, const UpgradeEnvironment& environment = standardUpgradeEnvironment());
    ~FirmwareUpgradeComponent() override;

    void setStep (int step);
    void setBusy (bool shouldBeBusy);
    void setProduct (ProductId product);
    void setTitleSuffix (const juce::String& text);

    ProductId getCurrentProduct() const { return currentProduct; }
    void setStatusText (const juce::String& text);

    /** Refused while device work runs and in auto mode. */
    bool isClosingAllowed() const;

    /** Closes the enclosing dialog once the units this wizard put into firmware-upgrade mode are
        released. While a flash runs it asks first whether to stop it; while the wizard waits for
        a unit or the firmware server, the wait is ended instead; otherwise refused as
        isClosingAllowed says. */
    void userTriedToCloseWindow() override;

    /** Whether device work runs (a step's, a pause between steps, or the release at closing). */
    bool isWorking() const { return work != Work::none; }
    bool isFlashing() const { return work == Work::flashing; }

    void buttonClicked (juce::Button* button) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    // What tests and screenshots look at.
    int getCurrentStep() const { return currentStep; }
    double getProgress() const { return progress; }
    bool isServerMode() const { return serverMode; }
    ProductId getSelectedProduct() const { return selectedProduct; }
    const juce::String& getDeviceName() const { return deviceName; }
    const juce::String& getUpgradePortName() const { return upgradePortName; }
    const juce::String& getWindowTitle() const { return windowTitle; }
    juce::TextButton& getStepButton (int step) { return stepButtons[(size_t) step]; }
    juce::Label& getStepTextLabel (int step) { return stepTextLabels[(size_t) step]; }
    juce::Label& getStatusLabel() { return statusLabel; }
    juce::ProgressBar& getProgressBar() { return progressBar; }
    FlashEngine* getFlashEngine() const { return flashEngine.get(); }
    const juce::File& getFirmwareFile() const { return firmwareFile; }
    const juce::Array<MidiPortInfo>& getPortsPutInUpgradeMode() const { return portsEntered; }

    static juce::String stepName (int step, bool serverMode);
    static juce::String stepInstruction (int step, bool serverMode);

private:
    enum class Work
    {
        none,
        connecting, // waits for a unit's input port
        entering, // asks the unit to enter firmware-upgrade mode
        activating, // waits for the upgrade-mode port, opens it
        contacting, // reads the firmware index
        downloading,
        flashing,
        pausing, // between the steps after a flash
        releasing // resets units in firmware-upgrade mode
    };

    /** A job for the device worker; returns what to do next on the message thread. */
    using WorkJob = std::function<std::function<void()> (const DeviceWorker::StopRequest& stop)>;

    /** Runs job on the device worker with the wizard busy, then its continuation. */
    void startWork (Work what, WorkJob job);
    void afterPause (int ms, std::function<void()> then);

    /** Escape: ends a wait for a unit or for the server; during a flash, asks first. */
    void stopWaiting();
    void askToStopFlash();
    friend bool askToStopRunningFlash();

    // Called on the device worker: passed on to the message thread.
    void flashProgress (int done, int total) override;
    void flashStatus (const juce::String& text) override;

    void connectStep();
    void chooseUnit (const juce::StringArray& outputs);
    void askToReleaseUnits();
    void enterStep();
    void enterEnded (bool entered, const juce::Array<MidiPortInfo>& appeared);
    void activateStep();
    void chooseUpgradePort (const juce::StringArray& outputs);
    void activateEnded (bool devicesOpen);
    void selectFirmware();
    void fetchIndex();
    void indexFetched (const juce::ValueTree& list, IndexFetch::Failure failure, bool stopped);
    void download (const juce::ValueTree& entry, const juce::URL& url);
    void downloaded (const juce::Result& result, const juce::File& file);
    void selectLocalFile();
    void firmwareLoaded();
    void upgradeStep();
    void startFlash();
    void flashEnded (const FlashOutcome& outcome, bool unitStillInUpgradeMode);
    void endUpgrade();

    void announceStep() const;
    void ensureFlashEngine();
    void enableStartButtons (bool shouldBeEnabled);
    juce::String progressTitle() const;
    void setWindowTitle (const juce::String& title);

    const UpgradeEnvironment& environment;

    const juce::String upgraderName { "Corvane Firmware Upgrader" };
    const juce::String upgraderVersion { "1.57" };

    bool serverMode;
    const bool serverModeAtStart;
    ProductId selectedProduct;
    ProductId currentProduct;
    const ProductId callerProduct;

    std::array<juce::Label, stepCount> stepTitleLabels;
    std::array<juce::Label, stepCount> stepRowLabels;
    std::array<juce::Label, stepCount> stepTextLabels;
    std::array<juce::TextButton, stepCount> stepButtons;
    juce::Label noteLabel;
    juce::Label noteTextLabel;
    juce::Label statusLabel;

    int currentStep = -1;
    double progress = 0.0;
    juce::ProgressBar progressBar { progress };

    juce::String deviceName;
    juce::String upgradePortName;
    juce::Array<MidiPortInfo> portsEntered; // upgrade-mode ports that appeared after this wizard's Enter
    juce::File firmwareFile;
    juce::ValueTree firmwareList;
    juce::String statusBeforeServer;
    std::unique_ptr<FlashEngine> flashEngine;

    FocusRing focusRing { *this };

    juce::String windowTitle;
    Work work = Work::none;
    bool closeAfterWork = false; // the close button during short work
    UpgradePrompts::Withdraw stopQuestion; // set while "Stop the upgrade?" is open
    std::unique_ptr<ShutdownBlock> shutdownBlock; // while flashing

    // Last, so that its job has ended before anything it uses goes.
    DeviceWorker worker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FirmwareUpgradeComponent)
};
} // namespace keyloom
