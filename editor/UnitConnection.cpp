/*
 * Connects the editor to a unit, listens to it and sends it the shown mapping. Connecting stores
 * the chosen port's name in the model, and listening and sending both take it from there. A
 * transfer runs as a job on the device worker: sendShownMapping holds the prompt gate and starts
 * it, and the job's report brings the result to mappingSent, which releases the gate and either
 * runs a waiting action or tells the outcome.
 */
#include "UnitConnection.h"

#include "ChooserDialog.h"
#include "DeviceSelectComponent.h"
#include "ProductCatalogue.h"
#include "ScreenReader.h"
#include "TransferSender.h"

#include <utility>

namespace keyloom
{

namespace
{
    const juce::String chooserTitle = "Select your device";
    const juce::String noUnitFound = "No Orbiq unit found. Check the USB cable, and close other programs that use its MIDI ports.";
} // namespace

UnitConnection::UnitConnection (OrbiqPlus& modelToSend, PromptGate& promptGate, juce::Component& viewToCentreOn, MidiPorts& portsToUse)
    : model (modelToSend)
    , gate (promptGate)
    , view (viewToCentreOn)
    , ports (portsToUse)
    , unitFollower (modelToSend, portsToUse)
{
}

// With no port named like an Orbiq unit, the unit may still be there under a generic name (on
// Windows), so every port can be shown.
void UnitConnection::connect()
{
    const auto outputs = ports.getOutputNames();

    if (! DeviceSelectComponent::candidatePorts (outputs).isEmpty())
    {
        choosePort (outputs, false);
        return;
    }

    gate.ask (chooserTitle, noUnitFound, { "Show All Ports", "Cancel" }, 1, [this, outputs] (int answer)
              {
                  // Any answer but the first leaves the chosen unit as it was and tries to listen
                  // to it again. The result is dropped, as the user has just been told that no
                  // unit was found.
                  if (answer == 0)
                      choosePort (outputs, true);
                  else
                      listenToUnit(); });
}

void UnitConnection::choosePort (const juce::StringArray& outputs, bool showAll)
{
    DeviceSelectComponent chooser (outputs, showAll);
    const auto chosen = runChooserDialog (chooser, chooserTitle, &view, true) > 0;

    if (chosen)
        model.setDeviceName (chooser.chosenPortName());

    gate.takeFocusBack();

    // Also a second chance for a unit whose port had gone.
    const auto listening = listenOrSayWhy();

    // After a cancelled chooser the earlier port is tried again, but a failure stays silent
    // because the user asked for nothing new.
    if (chosen && listening.failed())
        gate.tell (juce::MessageBoxIconType::WarningIcon, chooserTitle, listening.getErrorMessage());
}

bool UnitConnection::listenToUnit()
{
    return unitFollower.listenTo (model.getDeviceName());
}

juce::Result UnitConnection::hearUnit()
{
    // An open input is left alone, because listening again would close and reopen it.
    return unitFollower.isListening() ? juce::Result::ok() : listenOrSayWhy();
}

// On Windows a port that another program holds cannot be opened a second time.
juce::Result UnitConnection::listenOrSayWhy()
{
    const auto name = model.getDeviceName();

    if (name.isEmpty())
        return juce::Result::fail ("No unit is chosen. Click Connect and choose the unit.");

    if (listenToUnit())
        return juce::Result::ok();

    // Tells a missing port from one that is present but would not open, as the advice differs.
    // Case is ignored here as it is when the input is opened.
    if (! ports.getInputNames().contains (name, true))
        return juce::Result::fail (noUnitFound);

    return juce::Result::fail ("Could not open the MIDI input of " + name + ". Close other programs that use its MIDI ports, then click Connect again.");
}

// The connected port's name tells which unit it is; a mapping laid out for the other one is sent
// only when the user says so.
void UnitConnection::send()
{
    const auto shown = model.getProductId();
    const auto connected = detectProduct (model.getDeviceName());

    // The question needs a port name that points clearly to the other product. With a name that
    // detectProduct matches to neither, the mapping goes out without asking.
    if (connected != shown && (connected == vantorProduct || connected == surelProduct))
    {
        const auto shownName = productDisplayName (shown);
        gate.ask ("Send Mapping",
                  "The connected unit is a " + productDisplayName (connected) + ", but the " + shownName
                      + " layout is shown. Send the " + shownName + " mapping anyway?",
                  { "Send", "Cancel" },
                  1,
                  [this] (int answer)
                  {
                      if (answer == 0)
                          sendShownMapping();
                  });
        return;
    }

    sendShownMapping();
}

// Until the outcome is shown the view takes no edits, which would be missing from what the unit
// holds.
void UnitConnection::sendShownMapping()
{
    // The plan and the port name are fixed here and copied into the job, so the job does not read
    // the model while the transfer runs.
    const auto plan = buildTransferPlan (model);
    const auto deviceName = model.getDeviceName();
    showSending (true);

    deviceWorker.start ([this, plan, deviceName] (const DeviceWorker::StopRequest& stopRequested)
                        {
                            auto result = sendTransferPlan (plan, deviceName, ports, stopRequested);
                            // The outcome goes through report rather than a direct call, because
                            // mappingSent changes the model and opens boxes, which is no work for
                            // the worker's thread.
                            deviceWorker.report ([this, result, deviceName]
                                                 { mappingSent (result, deviceName); }); });
}

// Each call with true needs one with false after it, or the gate stays held and the view takes no
// edits. The listener is told before the gate changes, but isSending already gives the new state.
void UnitConnection::showSending (bool on)
{
    sending = on;

    if (onSendingChanged != nullptr)
        onSendingChanged (on);

    if (on)
        gate.hold();
    else
        gate.release();
}

void UnitConnection::afterSending (std::function<void()> then)
{
    if (sending)
        whenSent = std::move (then);
    else
        then();
}

void UnitConnection::mappingSent (const juce::Result& result, const juce::String& deviceName)
{
    // Comes first, so that a waiting action finds no transfer going out and may call afterSending
    // or send again.
    showSending (false);

    // Done before any waiting action runs, so that the action already sees the edits as kept.
    if (result.wasOk())
        model.markEditsKept();

    if (whenSent != nullptr)
    {
        // The member is emptied before the call, so the action runs once and can leave a new one
        // in its place.
        std::exchange (whenSent, nullptr)();
        return;
    }

    if (result.failed())
    {
        auto told = result.getErrorMessage();

        if (const auto next = whatToDoAfter (result, deviceName, SendingFrom::editor); next.isNotEmpty())
            told += "\n" + next;

        ScreenReader::announce ("Send Data failed: " + told, juce::AccessibilityHandler::AnnouncementPriority::high);
        gate.tell (juce::MessageBoxIconType::WarningIcon, "Send Mapping", told);
    }
    else
    {
        ScreenReader::announce ("Mapping sent to " + deviceName);
        gate.tell (juce::MessageBoxIconType::InfoIcon, "Send Mapping", "Done!");
    }
}

} // namespace keyloom
