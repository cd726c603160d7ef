#pragma once

#include "FlashEngine.h"
#include "ProductCatalogue.h"
#include "ServerFetch.h"
#include "UpgradeEnvironment.h"

#include <array>
#include <juce_gui_basics/juce_gui_basics.h>

namespace corvane
{
/** Opens the upgrade wizard for product, centred on parent, and returns when it is closed: first
    the warning (when showWarning; Cancel returns 0 at once), then the wizard in a modal dialog.
    serverMode: the firmware comes from the firmware index server rather than a local file. */
int runWizardDialogModal (ProductId product, juce::Component* parent, bool showWarning, bool serverMode);

/** The upgrade wizard: five numbered steps with one button each, a progress bar, a status line and
    the instructions. Each step runs on the message thread when its button is pressed; its waits
    keep the message loop running. Hidden developer keys: O, A, S, Escape, T, M and F1. */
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

    /** Refused while a step's sequence runs and in auto mode. */
    bool isClosingAllowed() const;

    /** Refused as isClosingAllowed says; while the wizard waits for the firmware server, the
        request is stopped instead. */
    void userTriedToCloseWindow() override;

    /** Ends a wait for the firmware server (the index or a download) as a failure. */
    void stopWaitingForServer();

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

    static juce::String stepName (int step, bool serverMode);
    static juce::String stepInstruction (int step, bool serverMode);

private:
    // The flash's progress fills the Upgrade step's part of the bar.
    void flashProgress (int done, int total) override;
    void flashStatus (const juce::String& text) override;

    void connectStep();
    void enterStep();
    void activateStep();
    void selectFirmware();
    void upgradeStep();

    /** Gets an image from the firmware index server; false when the server offers nothing for the
        product, so that the local file is asked for instead. */
    bool selectFromServer();
    void selectLocalFile();
    FetchWatch watchServer (std::function<void (juce::int64 received, juce::int64 total)> progressShown = {});
    void firmwareLoaded();

    void askToReleaseUnits();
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

    juce::CriticalSection stepLock;
    int currentStep = -1;
    double progress = 0.0;
    juce::ProgressBar progressBar { progress };

    juce::String deviceName;
    juce::String upgradePortName;
    juce::File firmwareFile;
    juce::ValueTree firmwareList;
    std::unique_ptr<FlashEngine> flashEngine;

    juce::String windowTitle;
    bool closing = false; // the destructor runs
    bool serverWaitStopped = false; // Escape or the close button while the server is waited for

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FirmwareUpgradeComponent)
};
} // namespace corvane
