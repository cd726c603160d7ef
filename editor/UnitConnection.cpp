#include "UnitConnection.h"

#include "ChooserDialog.h"
#include "DeviceSelectComponent.h"
#include "MidiPorts.h"
#include "ProductCatalogue.h"
#include "TransferSender.h"

#include <utility>

UnitConnection::UnitConnection (OrbiqPlus& modelToSend, PromptGate& promptGate, juce::Component& viewToCentreOn)
    : model (modelToSend)
    , gate (promptGate)
    , view (viewToCentreOn)
    , unitFollower (modelToSend)
{
}

void UnitConnection::connect()
{
    DeviceSelectComponent chooser;

    if (keyloom::runChooserDialog (chooser, "Select your device", &view, true) > 0)
        model.setDeviceName (chooser.chosenPortName());

    gate.takeFocusBack();

    // Also a second chance for a unit whose port had gone.
    listenToUnit();
}

bool UnitConnection::listenToUnit()
{
    return unitFollower.listenTo (model.getDeviceName());
}

// The connected port's name tells which unit it is; a mapping laid out for the other one is sent
// only when the user says so.
void UnitConnection::send()
{
    const auto shown = model.getProductId();
    const auto connected = corvane::detectProduct (model.getDeviceName());

    if (connected != shown && (connected == corvane::vantorProduct || connected == corvane::surelProduct))
    {
        const auto shownName = corvane::productDisplayName (shown);
        gate.ask ("Send Mapping",
                  "The connected unit is a " + corvane::productDisplayName (connected) + ", but the " + shownName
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
    const auto plan = buildTransferPlan (model);
    const auto deviceName = model.getDeviceName();
    showSending (true);

    deviceWorker.start ([this, plan, deviceName] (const keyloom::DeviceWorker::StopRequest& stopRequested)
                        {
                            auto result = sendTransferPlan (plan, deviceName, keyloom::MidiPorts::getInstance(), stopRequested);
                            deviceWorker.report ([this, result]
                                                 { mappingSent (result); }); });
}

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

void UnitConnection::mappingSent (const juce::Result& result)
{
    showSending (false);

    if (result.wasOk())
        model.markEditsKept();

    if (whenSent != nullptr)
    {
        std::exchange (whenSent, nullptr)();
        return;
    }

    if (result.failed())
        gate.tell (juce::MessageBoxIconType::WarningIcon, "Send Mapping", result.getErrorMessage());
    else
        gate.tell (juce::MessageBoxIconType::InfoIcon, "Send Mapping", "Done!");
}
