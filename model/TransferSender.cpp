/*
 * Sends a transfer plan to the unit's MIDI output and words the advice that follows a failure. A
 * send looks the port up by name, opens it and plays the batches on the calling thread, so it
 * returns after the last wait or at a stop. The failure texts form one table that both the sending
 * and the advice use, which is how a result is recognised later without an error code.
 */
#include "TransferSender.h"

#include "MidiPorts.h"
#include "PreciseWait.h"

namespace keyloom
{

bool playTransferPlan (const TransferPlan& plan, MidiOutputPort& port, const std::atomic<bool>& stopRequested)
{
    juce::MidiBuffer buffer;

    for (const auto& batch : plan.batches)
    {
        // The request is looked at here and not during a wait, so a stop that arrives while batch
        // 3 waits takes effect before batch 4. One that arrives during the last batch goes
        // unnoticed and the transfer counts as complete.
        if (stopRequested)
            return false;

        if (batch.delivery == TransferBatch::Delivery::singleMessage)
        {
            for (const auto& message : batch.messages)
                port.sendMessageNow (message);
        }
        else
        {
            // Events at the same position stay in the order they were added, so position 0 for all
            // keeps the batch's order.
            for (const auto& message : batch.messages)
                buffer.addEvent (message, 0);

            port.sendBlockOfMessagesNow (buffer);
            // The buffer is shared by the batches; left filled, it would send this batch again
            // with the next block.
            buffer.clear();
        }

        if (batch.waitAfter > std::chrono::milliseconds (0))
            waitUntil (std::chrono::steady_clock::now() + batch.waitAfter);
    }

    return true;
}

namespace
{
    // Why a transfer sent nothing: how the failure reads after the port's name (empty for the first),
    // and what the user can do about it in the editor and at the command line.
    struct Failure
    {
        const char* afterName;
        const char* whatToDoInEditor;
        const char* whatToDoAtCommandLine;
    };

    const Failure noDevice { "No device selected", "Click Connect and choose the unit.", "Name the unit's port with --port; keyloom-cli ports lists the ports." };
    const Failure missingDevice { ": device does not exist",
                                  "Check the USB cable, then click Connect and choose the unit.",
                                  "Check the USB cable; keyloom-cli ports lists the ports there are." };
    const Failure unopenedDevice { ": could not open device",
                                   "Close other programs that use the unit's MIDI ports, then send again.",
                                   "Close other programs that use the unit's MIDI ports, then send again." };
    const Failure stoppedTransfer { ": the transfer was stopped", "", "" };
} // namespace

juce::Result sendTransferPlan (const TransferPlan& plan, const juce::String& deviceName, const MidiPorts& ports, const std::atomic<bool>& stopRequested)
{
    if (deviceName.isEmpty())
        return juce::Result::fail (noDevice.afterName);

    const auto outputs = ports.getOutputs();
    const auto index = indexOfPortNamed (outputs, deviceName);

    if (index < 0)
        return juce::Result::fail (deviceName + missingDevice.afterName);

    auto port = ports.openOutput (outputs.getReference (index));

    if (port == nullptr)
        return juce::Result::fail (deviceName + unopenedDevice.afterName);

    if (! playTransferPlan (plan, *port, stopRequested))
        return juce::Result::fail (deviceName + stoppedTransfer.afterName);

    return juce::Result::ok();
}

// Rebuilds the text of each failure and compares it with the result, so deviceName must be the
// name the transfer was given. A success has an empty message, which matches none of them, and a
// stopped transfer matches an entry whose advice is empty.
juce::String whatToDoAfter (const juce::Result& sent, const juce::String& deviceName, SendingFrom from)
{
    for (const auto* failure : { &noDevice, &missingDevice, &unopenedDevice, &stoppedTransfer })
        if (sent.getErrorMessage() == deviceName + failure->afterName)
            return from == SendingFrom::editor ? failure->whatToDoInEditor : failure->whatToDoAtCommandLine;

    return {};
}

juce::Result sendMappingThrough (const OrbiqPlus& model, const MidiPorts& ports)
{
    // Nothing else can reach this flag, so a mapping sent this way plays to its end once the port
    // is open.
    const std::atomic<bool> neverStopped { false };
    return sendTransferPlan (buildTransferPlan (model), model.getDeviceName(), ports, neverStopped);
}

juce::Result OrbiqPlus::sendMapping()
{
    return sendMappingThrough (*this, MidiPorts::getInstance());
}

} // namespace keyloom
