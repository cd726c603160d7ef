/*
 * Drives a firmware upgrade as a modal wizard of five steps: connect to a unit, put it into
 * upgrade mode, open its upgrade port, load an image and flash it. Slow work goes through
 * startWork, which runs a job on the DeviceWorker; the job returns a closure that is reported
 * back, updates the window and may start the next piece of work. In auto mode those closures also
 * chain one step to the next. upgraderState() holds the shared mode flags, while portsEntered
 * remembers which units must be released before the wizard goes away.
 */
#include "FirmwareUpgradeComponent.h"

#include "ChooserDialog.h"
#include "ConnectDecision.h"
#include "FirmwareImage.h"
#include "FirmwareSelectComponent.h"
#include "FirmwareServer.h"
#include "MidiPorts.h"
#include "ScreenReader.h"
#include "UpgradeDeviceSelectComponent.h"
#include "UpgradeMode.h"
#include "UpgradePackets.h"
#include "UpgraderState.h"

#include <algorithm>

namespace keyloom
{
namespace
{
    // The values index stepButtons, the labels and the names in stepName, and setStep turns them
    // into progress, so their order is the order of the wizard. currentStep holds the last step
    // done, with -1 for none.
    enum Step
    {
        connect,
        enter,
        activate,
        select,
        upgrade
    };

    const char* const progressTitleText = "Firmware Upgrade";
    const char* const chooserTitle = "Choose Your Corvane Device";
    const char* const buildId = "a8";

    const char* const warningText = "\n* IMPORTANT WARNING! *\n\nFAILURE TO FOLLOW THESE INSTRUCTIONS COULD DAMAGE YOUR DEVICE!!\n\n"
                                    "- Connect ONLY the device you want to update\n"
                                    "- Make sure the power supply is connected (if any)\n"
                                    "- Connect device directly to computer (no hub)\n"
                                    "- Do not touch device during firmware update";

    const char* const releaseQuestion = "It looks like some of your units are already in firmware upgrade mode. \n"
                                        " Do you want to let them leave firmware upgrade mode?";

    const char* const stillInUpgradeMode = "It looks like your device is still in firmware upgrade mode. \n"
                                           "Please turn off and turn on the device and try again.";

    const char* const noteText = "If your connected Corvane product model name does not appear on the pull-down menu, "
                                 "select \"USB Audio Device\" as the MIDI In/Out device";

    const char* const flashRunningReason = "A firmware upgrade is running: ending now could leave the unit unusable.";

    // The wizard whose flash runs, if any: the system's quit request must wait for it.
    juce::Component::SafePointer<FirmwareUpgradeComponent> runningFlash;

    const juce::String contactingText { juce::CharPointer_UTF8 ("Contacting the firmware server\xe2\x80\xa6") };
    const juce::String stoppedContactingText { "Stopped contacting the firmware server; choose a firmware file." };

    // Why the firmware file is asked for although the wizard uses the server.
    juce::String fallbackText (IndexFetch::Failure failure)
    {
        switch (failure)
        {
            case IndexFetch::Failure::noAnswer:
                return "The firmware server did not answer; choose a firmware file.";
            case IndexFetch::Failure::unreadable:
                return "The firmware server's index could not be read; choose a firmware file.";
            case IndexFetch::Failure::noMatch:
                return "The firmware server offers no firmware for this unit; choose a firmware file.";
            case IndexFetch::Failure::notAProduct:
            case IndexFetch::Failure::none:
                break;
        }

        return "The firmware server cannot help with this unit; choose a firmware file.";
    }

    juce::String downloadingText (juce::int64 received, juce::int64 total)
    {
        // Multiplying before dividing keeps the integer percentage: 300 of 1200 bytes gives 30000
        // / 1200 = 25. A total of 0 or less has no percentage, so the byte count is shown, and
        // jlimit holds the value at 100 when more arrives than was announced.
        const auto percent = total > 0 ? juce::String (juce::jlimit<juce::int64> (0, 100, received * 100 / total)) + " %" : juce::String (received) + " bytes";
        return juce::String (juce::CharPointer_UTF8 ("Downloading\xe2\x80\xa6 ")) + percent;
    }

    const char* const stopQuestionText = "Stop the upgrade? The unit will stay in firmware-upgrade mode until an upgrade finishes.";

    // What went wrong in a flash, for the user; then what the unit's state calls for.
    juce::String flashFailureText (const FlashOutcome& outcome, int imageSize, bool portChosen, bool unitStillInUpgradeMode)
    {
        using Kind = FlashOutcome::Kind;
        const auto blockText = "block " + juce::String (outcome.block + 1) + " of " + juce::String (blockCount (imageSize));
        juce::String what;

        switch (outcome.kind)
        {
            case Kind::noInput:
            case Kind::noOutput:
                what = outcome.getErrorMessage() + ": choose the unit's firmware-upgrade port at Activate.";
                break;
            case Kind::imageRefused:
                what = outcome.getErrorMessage() + " Load the firmware file again.";
                break;
            case Kind::noConnectAnswer:
                what = "The unit did not answer the connect command.";
                break;
            case Kind::blockNotConfirmed:
                what = "The unit did not confirm " + blockText + ".";
                break;
            case Kind::blockRefused:
                what = "The unit refused " + blockText + ": its checksum did not match.";
                break;
            case Kind::stopped:
                what = "The upgrade was stopped between two packets.";
                break;
            case Kind::resetRefused:
            case Kind::done:
                return outcome.getErrorMessage();
        }

        if (! portChosen)
            return what;

        return what + "\n\n"
               + (unitStillInUpgradeMode ? "The unit is in firmware-upgrade mode: do not unplug it; press Retry."
                                         : "The unit's firmware-upgrade port has gone: switch the unit off and on, then start again at Connect.");
    }

    // Passes times checks gives the number of one-second looks for a unit: 3 * 5 = 15, or 4 * 5 =
    // 20 in auto mode.
    constexpr int connectPasses = 3;
    constexpr int connectPassesInAutoMode = 4;
    constexpr int checksPerPass = 5;

    juce::String quoted (const juce::String& text) { return "\"" + text + "\""; }

    // JUCE 7.0.5 crashes switching the screen saver when there is no display to ask.
    void setScreenSaverEnabled (bool enabled)
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
            juce::Desktop::setScreenSaverEnabled (enabled);
    }

    /** The wizard's dialog: the close button is refused while the wizard says so. */
    class WizardWindow final : public juce::DialogWindow
    {
    public:
        // The first bool, false, keeps Escape from acting as the close button, so the key stays
        // with the wizard's keyPressed. The window owns the wizard and deletes it when it is
        // destroyed.
        WizardWindow (FirmwareUpgradeComponent* wizard, juce::Component* parent)
            : juce::DialogWindow (progressTitleText, juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId), false, true)
        {
            setUsingNativeTitleBar (true);
            // The window takes its size from the wizard, whose constructor has already set it, so
            // centring has to come after this line.
            setContentOwned (wizard, true);
            centreAroundComponent (parent, getWidth(), getHeight());
            setResizable (false, false);
            keyloom::passFocusToContent (*this);
        }

        // The wizard decides: it may ask, end a wait, or release its units first.
        void closeButtonPressed() override
        {
            if (auto* wizard = dynamic_cast<FirmwareUpgradeComponent*> (getContentComponent()))
                wizard->userTriedToCloseWindow();
            else
                exitModalState (0);
        }
    };
} // namespace

// Returns true as soon as a flash is found running, before the user has answered, so true means
// that quitting must wait and not that the flash will stop. A repeated call while the question is
// open asks nothing new.
bool askToStopRunningFlash()
{
    if (runningFlash == nullptr || ! runningFlash->isFlashing())
        return false;

    runningFlash->askToStopFlash();
    return true;
}

// Blocks until the dialog ends and returns its result; 0 also stands for a declined warning, in
// which case no wizard is made. The window lives on the stack, so returning destroys it together
// with the wizard.
int runWizardDialogModal (ProductId product, juce::Component* parent, bool showWarning, bool serverMode)
{
    upgraderState().osVersionIndex = (int) juce::SystemStats::getOperatingSystemType() - 0x200;

    if (showWarning && ! upgradePrompts().ask (juce::MessageBoxIconType::WarningIcon, "Firmware Upgrader about to start", warningText, "OK", "Cancel"))
        return 0;

    auto* wizard = new FirmwareUpgradeComponent (product, serverMode);
    WizardWindow window (wizard, parent);
    window.setVisible (true);

    // The developer keys go to the wizard, not to the window around it.
    wizard->grabKeyboardFocus();
    return window.runModalLoop();
}

juce::String FirmwareUpgradeComponent::stepName (int step, bool serverMode)
{
    const char* const names[] = { "Connect", "Enter", "Activate", serverMode ? "Select Version" : "Load File", "Upgrade" };
    return juce::isPositiveAndBelow (step, stepCount) ? names[step] : "Invalid Step";
}

juce::String FirmwareUpgradeComponent::stepInstruction (int step, bool serverMode)
{
    switch (step)
    {
        case connect:
            return "Please connect your Corvane device and click " + quoted (stepName (step, serverMode)) + " button to create the connection.";
        case enter:
            return "Click " + quoted (stepName (step, serverMode)) + " button to enter into \"Firmware upgrade mode\".";
        case activate:
            return "Click " + quoted (stepName (step, serverMode)) + " button to activate the \"Firmware upgrade mode\".";
        case select:
            if (serverMode)
                return "Click \"Select Version\", the process will automatically \nsearch for the most up to date firmware for your device \nat our server.";

            return "Download the latest firmware on " + quoted (KEYLOOM_WEB_ADDRESS) + ", then click the \"Load File\" button to browse the firmware file.";
        case upgrade:
            return "Click " + quoted (stepName (step, serverMode)) + " to start the file upload process.";
        default:
            return {};
    }
}

// Resets the shared flags that belong to one run but leaves autoMode and repeatMode as they are,
// so these two carry over from an earlier wizard. Three copies of product are kept: the current
// and selected ones follow the unit found, while callerProduct stays what the caller asked for.
FirmwareUpgradeComponent::FirmwareUpgradeComponent (ProductId product, bool serverModeToUse, const UpgradeEnvironment& environmentToUse)
    : environment (environmentToUse)
    , serverMode (serverModeToUse)
    , serverModeAtStart (serverModeToUse)
    , selectedProduct (product)
    , currentProduct (product)
    , callerProduct (product)
{
    selectCatalogueEdition (product);

    auto& state = upgraderState();
    state.testMode = false;
    state.cancelRequested = false;
    state.repeatCounter = 0;
    state.acceptAnyProduct = true;

    if (serverMode)
        firmwareList = juce::ValueTree ("firmwares");

    statusLabel.setText ("Upgrade Progress", juce::dontSendNotification);
    statusLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (statusLabel);

    progressBar.setPercentageDisplay (true);
    progressBar.setTitle ("Upgrade progress");
    progressBar.setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0xff87ceeb));
    addAndMakeVisible (progressBar);

    for (int i = 0; i < stepCount; ++i)
    {
        const auto title = "Step " + juce::String (i + 1);
        stepTitleLabels[(size_t) i].setText (title, juce::dontSendNotification);
        stepTitleLabels[(size_t) i].setJustificationType (juce::Justification::centred);
        stepRowLabels[(size_t) i].setText (title + ":", juce::dontSendNotification);
        stepRowLabels[(size_t) i].setJustificationType (juce::Justification::topLeft);
        stepTextLabels[(size_t) i].setText (stepInstruction (i, serverMode), juce::dontSendNotification);
        stepTextLabels[(size_t) i].setJustificationType (juce::Justification::topLeft);
        stepTextLabels[(size_t) i].setMinimumHorizontalScale (1.0f);

        addAndMakeVisible (stepTitleLabels[(size_t) i]);
        addAndMakeVisible (stepRowLabels[(size_t) i]);
        addAndMakeVisible (stepTextLabels[(size_t) i]);
    }

    noteLabel.setText ("Note:", juce::dontSendNotification);
    noteLabel.setJustificationType (juce::Justification::topLeft);
    noteTextLabel.setText (noteText, juce::dontSendNotification);
    noteTextLabel.setJustificationType (juce::Justification::topLeft);
    addAndMakeVisible (noteLabel);
    addAndMakeVisible (noteTextLabel);

    for (int i = 0; i < stepCount; ++i)
    {
        stepButtons[(size_t) i].setButtonText (stepName (i, serverMode));
        stepButtons[(size_t) i].addListener (this);
        addAndMakeVisible (stepButtons[(size_t) i]);
    }

    // Colours each label found among the children, so it has to run after the labels have been
    // added.
    for (auto* child : getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            label->setColour (juce::Label::textColourId, juce::Colours::black);

    // Added last so that it lies in front of the other children; resized gives it the whole area.
    addAndMakeVisible (focusRing);

    setWantsKeyboardFocus (true);
    setStep (-1);
    setSize (514, 464);
}

// Jobs and reports capture this, so the worker is stopped while the members they use still exist.
// An ordinary close has already emptied portsEntered, so the units are not released twice.
FirmwareUpgradeComponent::~FirmwareUpgradeComponent()
{
    if (stopQuestion != nullptr)
        stopQuestion();

    // The job running ends at its next step; nothing it reports arrives any more.
    worker.stop();

    // Destroyed without closing (the program ends): the units it put into firmware-upgrade mode
    // would stay there until switched off.
    if (! portsEntered.isEmpty())
        releaseUnits (portsEntered, environment);

    for (auto& button : stepButtons)
        button.removeListener (this);
}

// Places five columns centred across the width and six text rows below them. At the constructor's
// 514 by 464 pixels, x0 is 257 - 240 = 17, the buttons end at y = 112 and the rows start at 130;
// with 56 pixels from row to row, the last ends at 460, just inside the window.
void FirmwareUpgradeComponent::resized()
{
    const auto width = getWidth();
    constexpr int columnWidth = 90;
    constexpr int columnPitch = columnWidth + 6;

    focusRing.setBounds (getLocalBounds());
    statusLabel.setBounds (0, 10, width, 20);
    progressBar.setBounds (40, 36, width - 80, 24);

    const auto x0 = width / 2 - stepCount * columnPitch / 2;
    const auto gridY = progressBar.getBottom() + 6;

    for (int i = 0; i < stepCount; ++i)
    {
        const auto x = x0 + columnPitch * i;
        stepTitleLabels[(size_t) i].setBounds (x, gridY, columnWidth, 20);
        stepButtons[(size_t) i].setBounds (x, gridY + 20 + 6, columnWidth, 20);
    }

    const std::pair<juce::Label*, juce::Label*> rows[] = {
        { &stepRowLabels[0], &stepTextLabels[0] },
        { &noteLabel, &noteTextLabel },
        { &stepRowLabels[1], &stepTextLabels[1] },
        { &stepRowLabels[2], &stepTextLabels[2] },
        { &stepRowLabels[3], &stepTextLabels[3] },
        { &stepRowLabels[4], &stepTextLabels[4] },
    };

    auto y = stepButtons[0].getBottom() + 18;

    for (auto [rowLabel, textLabel] : rows)
    {
        rowLabel->setBounds (x0, y, 70, 20);
        textLabel->setBounds (x0 + 76, y, width - (x0 + 70) - 20, 50);
        y = textLabel->getBottom() + 6;
    }
}

// step is the last one done, not the one to do next; a negative value goes back to the start.
// Progress becomes (step + 1) / 5, so connect shows 0.2 and upgrade 1.0. Since it sets all five
// buttons anew, a caller that wants some of them off must switch them off afterwards.
void FirmwareUpgradeComponent::setStep (int step)
{
    const auto stepBefore = currentStep;

    if (step < 0)
    {
        currentStep = -1;
        progress = 0.0;
    }
    else
    {
        progress = (step + 1) / (double) stepCount;
        currentStep = step;

        if (upgraderState().autoMode && step == upgrade)
            ++upgraderState().repeatCounter;
    }

    // The steps done and the next one can be clicked: with nothing done that is Connect alone,
    // after connect (0) it is two buttons, after select (3) all five. jmin keeps upgrade (4) from
    // giving six.
    const auto enabledCount = currentStep < 0 ? 1 : juce::jmin (stepCount, currentStep + 2);

    for (int i = 0; i < stepCount; ++i)
        stepButtons[(size_t) i].setEnabled (i < enabledCount);

    if (currentStep != stepBefore)
        announceStep();
}

// Said as the step to take next, which is what the user looks for.
void FirmwareUpgradeComponent::announceStep() const
{
    const auto next = currentStep + 1;

    if (next >= stepCount)
    {
        ScreenReader::announce ("All " + juce::String (stepCount) + " steps done");
        return;
    }

    ScreenReader::announce ((next > 0 ? "Step " + juce::String (currentStep + 1) + " done. " : juce::String())
                            + "Step " + juce::String (next + 1) + " of " + juce::String (stepCount) + ": " + stepName (next, serverMode));
}

// Clearing the busy state enables the five buttons without regard to the step, so a continuation
// relies on setStep to bring the step's limits back.
void FirmwareUpgradeComponent::setBusy (bool shouldBeBusy)
{
    upgraderState().busy = shouldBeBusy;

    for (auto& button : stepButtons)
        button.setEnabled (! shouldBeBusy);
}

// Accepts the unit found in chooseUnit and counts Connect as done. Auto mode goes straight on to
// enterStep, except in test mode, where the chain ends here.
void FirmwareUpgradeComponent::setProduct (ProductId product)
{
    currentProduct = product;
    selectedProduct = product;
    setWindowTitle (progressTitle() + ": " + productDisplayName (product));
    setStep (connect);

    if (upgraderState().autoMode && ! upgraderState().testMode)
        enterStep();
}

juce::String FirmwareUpgradeComponent::progressTitle() const
{
    const auto& state = upgraderState();

    if (state.repeatMode)
        return juce::String::formatted ("Firmware Upgrade[%d/%d]", state.repeatCounter, repeatLimit);

    return state.testMode ? juce::String (progressTitleText) + "." : juce::String (progressTitleText);
}

void FirmwareUpgradeComponent::setTitleSuffix (const juce::String& text)
{
    setWindowTitle (text.isEmpty() ? progressTitle() : progressTitle() + ": " + text);
}

void FirmwareUpgradeComponent::setWindowTitle (const juce::String& title)
{
    windowTitle = title;

    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->setName (title);
}

// Called from a flash, which runs inside a job, so the new value travels through report. The flash
// fills the last fifth of the bar: with done at half of total the result is 0.5 * 0.2 + 4 / 5 =
// 0.9.
void FirmwareUpgradeComponent::flashProgress (int done, int total)
{
    worker.report ([this, done, total]
                   { progress = done / (double) total * 0.2 + upgrade / (double) stepCount; });
}

void FirmwareUpgradeComponent::flashStatus (const juce::String& text)
{
    worker.report ([this, text]
                   { setStatusText (text); });
}

// Unchanged text is dropped, so repeated download reports with the same percentage are not
// announced again by the screen reader.
void FirmwareUpgradeComponent::setStatusText (const juce::String& text)
{
    if (text == statusLabel.getText())
        return;

    statusLabel.setText (text, juce::dontSendNotification);
    ScreenReader::announce (text, juce::AccessibilityHandler::AnnouncementPriority::low);
}

bool FirmwareUpgradeComponent::isClosingAllowed() const
{
    return ! upgraderState().busy && ! upgraderState().autoMode;
}

// The order of the tests decides what closing means. A flash is asked about first; short jobs
// finish and closeAfterWork then closes the wizard; a longer wait is merely stopped and the dialog
// stays open. With no work running, units this wizard put into upgrade mode are released before
// the dialog ends.
void FirmwareUpgradeComponent::userTriedToCloseWindow()
{
    if (isFlashing())
        askToStopFlash();
    else if (work == Work::pausing || work == Work::activating || work == Work::releasing)
        closeAfterWork = true; // short work that ends by itself
    else if (isWorking())
        stopWaiting();
    else if (! isClosingAllowed())
        return;
    else if (portsEntered.isEmpty())
        endEnclosingDialog (*this, 0);
    else
        startWork (Work::releasing, [this, ports = portsEntered] (const DeviceWorker::StopRequest&)
                   {
                       releaseUnits (ports, environment);
                       return [this]
                       {
                           // Cleared before the dialog ends, so that the destructor finds nothing
                           // left to release.
                           portsEntered.clear();
                           endEnclosingDialog (*this, 0);
                       }; });
}

// Runs job on the worker; the closure it returns is reported back and run as the continuation. The
// work kind and busy flag are set before the worker starts, so a click in between is refused. Jobs
// capture product, port and device name by value, so later changes to those members do not reach a
// running job.
void FirmwareUpgradeComponent::startWork (Work what, WorkJob job)
{
    work = what;
    setBusy (true);

    worker.start ([this, job = std::move (job)] (const DeviceWorker::StopRequest& stop)
                  {
                       auto next = job (stop);
                       worker.report ([this, next = std::move (next)]
                                       {
                                           // Reset before next runs, because next may itself call
                                           // startWork and set both again.
                                           work = Work::none;
                                           setBusy (false);
                                           next();

                                           // A postponed close waits until next has started no
                                           // further work; otherwise the flag stays set and is
                                           // looked at again when that work ends.
                                           if (closeAfterWork && ! isWorking())
                                           {
                                               closeAfterWork = false;
                                               userTriedToCloseWindow();
                                           } }); });
}

// The wait counts as work, so the buttons are off and a close is postponed until the closure has
// run. A stop request does not shorten it.
void FirmwareUpgradeComponent::afterPause (int ms, std::function<void()> then)
{
    startWork (Work::pausing, [this, ms, then = std::move (then)] (const DeviceWorker::StopRequest&)
               {
                   environment.clock.wait (ms);
                   return then; });
}

// A running flash is not stopped here but asked about. In other cases the cancel flag is set and
// repeating is switched off even when nothing is running, which ends an auto-mode chain at the
// next place that tests them.
void FirmwareUpgradeComponent::stopWaiting()
{
    auto& state = upgraderState();

    if (isFlashing())
    {
        askToStopFlash();
        return;
    }

    state.cancelRequested = true;
    state.repeatMode = false;

    // Just these four jobs look at the stop request; pausing, activating and releasing ignore it
    // and end by themselves.
    switch (work)
    {
        case Work::connecting:
        case Work::entering:
        case Work::contacting:
        case Work::downloading:
            worker.requestStop();
            break;
        default:
            break;
    }
}

// The flash goes on while the question is open. A non-null stopQuestion means that one is showing,
// which keeps a second Escape or close from opening another.
void FirmwareUpgradeComponent::askToStopFlash()
{
    if (stopQuestion != nullptr)
        return;

    stopQuestion = upgradePrompts().askWhileWorking (progressTitleText, stopQuestionText, "Continue", "Stop", [this, self = juce::Component::SafePointer<FirmwareUpgradeComponent> (this)] (bool continueFlash)
                                                     {
                                                         // The answer can arrive after the wizard is gone, so
                                                         // self is tested before a member is touched.
                                                         if (self == nullptr)
                                                             return;

                                                         stopQuestion = nullptr;

                                                         // isFlashing is tested again because the flash may
                                                         // have ended while the user was deciding; stopping
                                                         // then would set the cancel flag for nothing.
                                                         if (! continueFlash && isFlashing())
                                                         {
                                                             upgraderState().cancelRequested = true;
                                                             upgraderState().repeatMode = false;
                                                             worker.requestStop();
                                                         } });
}

// Affects Connect and Enter alone. setStep would enable them again, so callers use this after it.
void FirmwareUpgradeComponent::enableStartButtons (bool shouldBeEnabled)
{
    stepButtons[connect].setEnabled (shouldBeEnabled);
    stepButtons[enter].setEnabled (shouldBeEnabled);
}

// Made on first need and then kept, so the devices opened at Activate and the image loaded later
// are found again by the flash.
void FirmwareUpgradeComponent::ensureFlashEngine()
{
    if (flashEngine == nullptr)
        flashEngine = std::make_unique<FlashEngine> (environment);
}

void FirmwareUpgradeComponent::buttonClicked (juce::Button* button)
{
    // A step starts only when the last one's work has ended.
    if (isWorking())
        return;

    const auto clicked = std::find_if (stepButtons.begin(), stepButtons.end(), [button] (const juce::TextButton& stepButton)
                                       { return &stepButton == button; });

    // The position in stepButtons equals the Step value; a button that is not in the array gives
    // stepCount and falls to the default case.
    switch (std::distance (stepButtons.begin(), clicked))
    {
        case connect:
            connectStep();
            break;
        case enter:
            enterStep();
            break;
        case activate:
            activateStep();
            break;
        case select:
            selectFirmware();
            break;
        case upgrade:
            upgradeStep();
            break;
        default:
            break;
    }
}

// Starts a run afresh: server mode returns to the value given at construction, undoing the M key,
// and an earlier cancel is forgotten. The job then looks for a unit input about once a second;
// finding one or a stop request ends the search early, and the chooser opens in each case.
void FirmwareUpgradeComponent::connectStep()
{
    auto& state = upgraderState();

    serverMode = serverModeAtStart;
    deviceName = {};
    state.cancelRequested = false;
    setStep (-1);

    const auto checks = (state.autoMode ? connectPassesInAutoMode : connectPasses) * checksPerPass;

    startWork (Work::connecting, [this, checks, testMode = state.testMode, product = currentProduct] (const DeviceWorker::StopRequest& stop)
               {
                   for (int check = 1; check <= checks && ! stop; ++check)
                   {
                       if (! listUnitInputs (environment.ports.getInputNames(), testMode).isEmpty())
                           break;

                       environment.clock.waitUntil ([&stop]
                                                    { return stop.load(); },
                                                    1000);
                       worker.report ([this, check]
                                       { setTitleSuffix ("(" + juce::String (check) + ")"); });
                   }

                   // settledOutputs is called in the capture list, so it still runs on the worker
                   // and chooseUnit receives a finished list.
                   return [this, outputs = settledOutputs (product, {}, environment)]
                   { chooseUnit (outputs); }; });
}

// setBusy has just enabled the buttons, so setStep (-1) comes before the dialog: if the user
// cancels, Connect is the one button left on.
void FirmwareUpgradeComponent::chooseUnit (const juce::StringArray& outputs)
{
    auto& state = upgraderState();

    setTitleSuffix ({});
    setStep (-1);

    UpgradeDeviceSelectComponent chooser (currentProduct, {}, outputs);

    if (upgradePrompts().runDialog (chooser, chooserTitle, this, true) != 1)
        return;

    deviceName = chooser.getSelectedName();
    selectedProduct = currentProduct = detectProduct (deviceName);

    const auto decision = decideConnect ({ deviceName, currentProduct, callerProduct, environment.ports.getOutputNames(), state.testMode, state.acceptAnyProduct });

    switch (decision.action)
    {
        case ConnectDecision::Action::askToReleaseUnits:
            askToReleaseUnits();
            break;
        case ConnectDecision::Action::inform:
            upgradePrompts().inform (juce::MessageBoxIconType::InfoIcon, progressTitleText, decision.message);
            break;
        case ConnectDecision::Action::informAboutDevice:
            upgradePrompts().inform (juce::MessageBoxIconType::InfoIcon, progressTitleText, quoted (deviceName) + "\n" + decision.message);
            break;
        case ConnectDecision::Action::acceptProduct:
            setProduct (decision.product);
            break;
    }
}

void FirmwareUpgradeComponent::askToReleaseUnits()
{
    if (! upgraderState().autoMode && ! upgradePrompts().ask (juce::MessageBoxIconType::InfoIcon, progressTitleText, releaseQuestion, "Yes", "No"))
        return;

    startWork (Work::releasing, [this, developerTestMode = upgraderState().developerTestMode()] (const DeviceWorker::StopRequest&)
               {
                   const auto released = releaseAllUnits (developerTestMode, environment);
                   return [released]
                   {
                       if (! released)
                           upgradePrompts().inform (juce::MessageBoxIconType::WarningIcon, progressTitleText, stillInUpgradeMode);
                   }; });
}

// Compares the upgrade-mode ports before and after the command to learn which units this wizard
// switched. If A is listed before and A and B after, B alone is recorded, and a unit that was
// already in upgrade mode is not released on closing. The first listing must therefore come before
// enterUpgradeMode.
void FirmwareUpgradeComponent::enterStep()
{
    setStep (connect);

    startWork (Work::entering, [this, name = deviceName, product = currentProduct, developerTestMode = upgraderState().developerTestMode()] (const DeviceWorker::StopRequest& stop)
               {
                   const auto before = listUpgradeModePorts (developerTestMode, environment);
                   const auto entered = enterUpgradeMode (
                       name, product, [&stop]
                       { return stop.load(); },
                       environment);

                   return [this, entered, appeared = portsThatAppeared (before, listUpgradeModePorts (developerTestMode, environment))]
                   { enterEnded (entered, appeared); }; });
}

void FirmwareUpgradeComponent::enterEnded (bool entered, const juce::Array<MidiPortInfo>& appeared)
{
    const auto& state = upgraderState();
    // Recorded even when entering counted as failed, so a unit that did switch is still released
    // on closing.
    portsEntered.addArray (appeared);

    if (entered)
    {
        setStep (enter);

        if (state.autoMode)
            activateStep();
    }
    else
    {
        // In test mode a port named like a development board counts as entered.
        const auto testBoard = state.testMode && deviceName.matchesWildcard (testPortPattern, true);
        setStep (testBoard ? enter : connect);
    }
}

// Goes back to enter as the last step done, then lists the outputs after a short pause. The engine
// is created here so that the later job in chooseUpgradePort can use it without a null test.
void FirmwareUpgradeComponent::activateStep()
{
    setStep (enter);
    enableStartButtons (false);
    ensureFlashEngine();

    startWork (Work::activating, [this, product = currentProduct] (const DeviceWorker::StopRequest&)
               {
                   environment.clock.wait (50);
                   return [this, outputs = settledOutputs (product, upgradePortText, environment)]
                   { chooseUpgradePort (outputs); }; });
}

void FirmwareUpgradeComponent::chooseUpgradePort (const juce::StringArray& outputs)
{
    UpgradeDeviceSelectComponent chooser (currentProduct, upgradePortText, outputs);
    const auto chosen = upgradePrompts().runDialog (chooser, chooserTitle, this, true) == 1;

    setStep (enter);
    stepButtons[connect].setEnabled (true);

    if (! chosen)
        return;

    // The chooser shows display names, so the choice is turned back into a port name from the
    // present outputs. The member is kept for the flash, which opens the same port again on a
    // retry.
    upgradePortName = portForDisplayName (chooser.getSelectedName(), environment.ports.getOutputNames());

    if (! isUpgradeModePort (upgradePortName, upgraderState().developerTestMode()))
    {
        upgradePrompts().inform (juce::MessageBoxIconType::WarningIcon, "Step 3", "Please select the unit \"Corvane firmware upgrade\"");

        if (upgraderState().autoMode)
            selectFirmware();

        return;
    }

    startWork (Work::activating, [this, port = upgradePortName] (const DeviceWorker::StopRequest&)
               {
                   flashEngine->openDevices (port);
                   environment.clock.wait (10);
                   return [this, open = flashEngine->devicesOpen()]
                   { activateEnded (open); }; });
}

void FirmwareUpgradeComponent::activateEnded (bool devicesOpen)
{
    if (devicesOpen)
    {
        setStep (activate);
        stepButtons[connect].setEnabled (false);
    }
    else
    {
        upgradePrompts().inform (juce::MessageBoxIconType::InfoIcon, "Midi Device", "Could not open the selected MIDI input device: " + upgradePortName);
        setStep (enter);
        stepButtons[connect].setEnabled (true);
    }

    // Auto mode goes on whether or not the devices opened; the flash job tries the port once more
    // if they are closed.
    if (upgraderState().autoMode)
        selectFirmware();
}

void FirmwareUpgradeComponent::selectFirmware()
{
    setStep (activate);
    enableStartButtons (false);
    ensureFlashEngine();

    if (serverMode)
        fetchIndex();
    else
        selectLocalFile();
}

void FirmwareUpgradeComponent::fetchIndex()
{
    // Saved before the contacting text replaces it; indexFetched or downloaded puts it back.
    statusBeforeServer = statusLabel.getText();
    setStatusText (contactingText);

    startWork (Work::contacting, [this, product = currentProduct] (const DeviceWorker::StopRequest& stop)
               {
                   // A valid tree is needed because readFirmwareIndex fails on an invalid one. The
                   // job fills its own tree, and firmwareList changes later, in indexFetched.
                   juce::ValueTree list ("firmwares");
                   const auto fetched = fetchFirmwareIndex (product, list, { environment.serverLimits, [&stop]
                                                                             { return stop.load(); } });
                   return [this, list, failure = fetched.failure, stopped = stop.load()]
                   { indexFetched (list, failure, stopped); }; });
}

void FirmwareUpgradeComponent::indexFetched (const juce::ValueTree& list, IndexFetch::Failure failure, bool stopped)
{
    setStep (activate);
    enableStartButtons (false);
    firmwareList = list;

    // Every failure leaves the list empty; the local file is asked for instead, and the status
    // line says why.
    if (firmwareList.getNumChildren() == 0)
    {
        setStatusText (stopped ? stoppedContactingText : fallbackText (failure));
        selectLocalFile();
        return;
    }

    setStatusText (statusBeforeServer);
    FirmwareSelectComponent versions (firmwareList);

    // The copy is detached from firmwareList, so the download job does not share a tree with the
    // window.
    if (upgradePrompts().runDialog (versions, "Firmware Version", this, true) == 1)
        download (versions.getSelectedEntry().createCopy(), versions.getSelectedUrl());
}

// Downloads, checks and loads the image within one job. TemporaryFile deletes its file when the
// job returns, so the engine has to load it before that; the closure gets the path alone.
void FirmwareUpgradeComponent::download (const juce::ValueTree& entry, const juce::URL& url)
{
    startWork (Work::downloading, [this, entry, url, product = currentProduct] (const DeviceWorker::StopRequest& stop)
               {
                   juce::TemporaryFile file;
                   const FetchWatch watch { environment.serverLimits, [&stop]
                                            { return stop.load(); },
                                            [this] (juce::int64 received, juce::int64 total)
                                            { worker.report ([this, received, total]
                                                              { setStatusText (downloadingText (received, total)); }); } };

                   auto result = downloadFirmware (entry, url, product, file.getFile(), watch);

                   if (result.wasOk())
                       result = flashEngine->loadFirmware (file.getFile());

                   // Inside the closure, downloaded names the captured file, hence this-> to reach
                   // the method.
                   return [this, result, downloaded = file.getFile()]
                   { this->downloaded (result, downloaded); }; });
}

void FirmwareUpgradeComponent::downloaded (const juce::Result& result, const juce::File& file)
{
    setStep (activate);
    setStatusText (statusBeforeServer);
    firmwareFile = file;

    if (result.failed())
    {
        upgradePrompts().inform (juce::MessageBoxIconType::WarningIcon, "Firmware Download", "Could not download firmware file\n" + result.getErrorMessage());
        return;
    }

    firmwareLoaded();
}

// A cancelled chooser gives an empty File and changes nothing. The chosen file is remembered
// before it is tested, so the next chooser is given it even if it was refused.
void FirmwareUpgradeComponent::selectLocalFile()
{
    const auto chosen = upgradePrompts().chooseFile ("Choose The Firmware File", firmwareFile, "*.bin");

    if (chosen == juce::File())
        return;

    firmwareFile = chosen;

    // The name is put into the same form as imageFileName uses for a download, and a mismatch ends
    // here, before the file reaches the engine.
    if (! firmwareFileMatchesProduct (chosen.getFileName().toLowerCase().trim(), currentProduct))
    {
        upgradePrompts().inform (juce::MessageBoxIconType::WarningIcon, "Load File", "Not the matching firmware!");
        return;
    }

    if (auto loaded = flashEngine->loadFirmware (chosen); loaded.failed())
    {
        upgradePrompts().inform (juce::MessageBoxIconType::WarningIcon,
                                 "Load File",
                                 juce::String (firmwareExceptionText) + "\n" + chosen.getFileName() + " " + loaded.getErrorMessage());
        return;
    }

    firmwareLoaded();
}

// Both routes, server and local file, end here with an image in the engine. An Escape pressed on
// the way sets cancelRequested, which keeps auto mode from starting the flash.
void FirmwareUpgradeComponent::firmwareLoaded()
{
    setStep (select);
    enableStartButtons (false);

    if (! upgraderState().cancelRequested && upgraderState().autoMode)
        upgradeStep();
}

void FirmwareUpgradeComponent::upgradeStep()
{
    setStep (select);
    enableStartButtons (false);
    ensureFlashEngine();

    toFront (true);
    grabKeyboardFocus();
    startFlash();
}

// Also used for a retry, with the image still in the engine. The screen saver, runningFlash and
// the shutdown block are set before the job starts and undone in flashEnded, so a change in one
// place needs its counterpart in the other.
void FirmwareUpgradeComponent::startFlash()
{
    setScreenSaverEnabled (false);
    runningFlash = this;
    auto* peer = getPeer();
    shutdownBlock = std::make_unique<ShutdownBlock> (peer != nullptr ? peer->getNativeHandle() : nullptr, flashRunningReason);

    startWork (Work::flashing, [this, product = currentProduct, port = upgradePortName] (const DeviceWorker::StopRequest& stop)
               {
                   // A retry opens again what the failed try closed.
                   if (! flashEngine->devicesOpen() && port.isNotEmpty())
                       flashEngine->openDevices (port);

                   const auto outcome = flashEngine->flash (product, *this, [&stop]
                                                            { return stop.load(); });
                   // The devices are closed and 800 ms pass before the outputs are listed, so
                   // stillListed shows how the unit was left: a port that is still there is taken
                   // to mean that it has stayed in upgrade mode.
                   flashEngine->close();
                   environment.clock.wait (800);

                   const auto stillListed = port.isNotEmpty() && environment.ports.getOutputNames().contains (port);
                   return [this, outcome, stillListed]
                   { flashEnded (outcome, stillListed); }; });
}

// First undoes what startFlash set up, then takes one of three ways: success, an offer to retry,
// or an end with a message. The clean-up comes before the dialogs so that quitting is no longer
// held back while they are open.
void FirmwareUpgradeComponent::flashEnded (const FlashOutcome& outcome, bool unitStillInUpgradeMode)
{
    const auto& state = upgraderState();

    if (stopQuestion != nullptr)
    {
        stopQuestion();
        stopQuestion = nullptr;
    }

    setScreenSaverEnabled (true);
    shutdownBlock.reset();
    runningFlash = nullptr;
    setStatusText (progressTitleText);

    if (outcome.wasOk())
    {
        if (! state.autoMode)
            upgradePrompts().inform (juce::MessageBoxIconType::InfoIcon, "Firmware Upgrade Success", "Your firmware has been upgraded!");

        // setStep comes before endUpgrade because in auto mode it raises repeatCounter, which
        // endUpgrade then shows in the title and compares with the limit.
        afterPause (600, [this]
                    {
                        setStep (upgrade);
                        endUpgrade(); });
        return;
    }

    const auto message = flashFailureText (outcome, flashEngine->getImageSize(), upgradePortName.isNotEmpty(), unitStillInUpgradeMode);

    // The unit waits in firmware-upgrade mode: the same image can go again at once.
    if (unitStillInUpgradeMode && ! state.autoMode && outcome.kind != FlashOutcome::Kind::resetRefused)
    {
        // Retry is offered when the upgrade port is still listed, outside auto mode, and not for
        // resetRefused. Declining leaves select as the last step, so Upgrade stays available while
        // Connect and Enter are off.
        if (upgradePrompts().ask (juce::MessageBoxIconType::InfoIcon, "Firmware Upgrade Error", message, "Retry", "Cancel"))
        {
            startFlash();
            return;
        }

        setStep (select);
        enableStartButtons (false);
        setStatusText ("The unit is in firmware-upgrade mode: press Upgrade to try again.");
        return;
    }

    upgradePrompts().inform (juce::MessageBoxIconType::WarningIcon, "Firmware Upgrade Error", message);
    endUpgrade();
}

// Returns the wizard to its start in stages: 300 ms with the last progress still showing, then the
// reset, then 600 ms before the names are cleared and a repeat may begin. Each stage can start the
// next because startWork ends the earlier work before its closure runs.
void FirmwareUpgradeComponent::endUpgrade()
{
    setTitleSuffix ({});

    afterPause (300, [this]
                {
                    setStep (-1);
                    afterPause (600, [this]
                                {
                                    auto& state = upgraderState();
                                    deviceName = {};
                                    upgradePortName = {};
                                    setStatusText (progressTitleText);

                                    // A repeat needs auto mode, repeat mode and no cancel. With a
                                    // limit of 3, for example, counters 1 and 2 would start
                                    // another run through connectStep, and 3 would reset the
                                    // counter and stop.
                                    if (state.autoMode && state.repeatMode && ! state.cancelRequested)
                                    {
                                        if (state.repeatCounter < repeatLimit)
                                            connectStep();
                                        else
                                            state.repeatCounter = 0;
                                    } }); });
}

// Handles Escape and the developer switches. The mode keys change flags that are read later, so a
// running job goes on with the values it captured. Each key is passed on to the base class at the
// end, handled or not.
bool FirmwareUpgradeComponent::keyPressed (const juce::KeyPress& key)
{
    auto& state = upgraderState();
    const auto testSuffix = [&state]
    { return state.testMode ? juce::String (".") : juce::String(); };

    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        stopWaiting();
    }
    else if (key.getKeyCode() == juce::KeyPress::F1Key)
    {
        upgradePrompts().inform (juce::MessageBoxIconType::NoIcon,
                                 "\n\n" + upgraderName + "\n\nV" + upgraderVersion + "  Build " + juce::String (buildId).toUpperCase(),
                                 KEYLOOM_NOTICE_LINE);
    }
    else
    {
        switch (juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) key.getKeyCode()))
        {
            case 'O':
                state.acceptAnyProduct = ! state.acceptAnyProduct;
                break;
            case 'A':
                state.autoMode = ! state.autoMode;
                break;
            case 'S':
                state.repeatMode = ! state.repeatMode;
                // Clears an earlier Escape, which would otherwise keep endUpgrade from starting
                // the next run.
                state.cancelRequested = false;
                break;
            case 'T':
                state.testMode = ! state.testMode;

                if (state.testMode)
                    selectedProduct = currentProduct;

                setWindowTitle (progressTitleText + testSuffix());
                break;
            case 'M':
                // Lasts until the next connectStep, which restores the mode the wizard was opened
                // with; the title shows [M] when local files are used.
                serverMode = ! serverMode;
                setWindowTitle (progressTitle() + testSuffix() + (serverMode ? "" : " [M]"));
                break;
            default:
                break;
        }
    }

    return juce::Component::keyPressed (key);
}
} // namespace keyloom
