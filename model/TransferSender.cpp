#include "TransferSender.h"

#include "MidiPorts.h"
#include "PreciseWait.h"

bool playTransferPlan (const TransferPlan& plan, keyloom::MidiOutputPort& port, const std::atomic<bool>& stopRequested)
{
    juce::MidiBuffer buffer;

    for (const auto& batch : plan.batches)
    {
        if (stopRequested)
            return false;

        if (batch.delivery == TransferBatch::Delivery::singleMessage)
        {
            for (const auto& message : batch.messages)
                port.sendMessageNow (message);
        }
        else
        {
            for (const auto& message : batch.messages)
                buffer.addEvent (message, 0);

            port.sendBlockOfMessagesNow (buffer);
            buffer.clear();
        }

        if (batch.waitAfter > std::chrono::milliseconds (0))
            keyloom::waitUntil (std::chrono::steady_clock::now() + batch.waitAfter);
    }

    return true;
}

juce::Result sendTransferPlan (const TransferPlan& plan, const juce::String& deviceName, const keyloom::MidiPorts& ports, const std::atomic<bool>& stopRequested)
{
    if (deviceName.isEmpty())
        return juce::Result::fail ("No device selected");

    const auto outputs = ports.getOutputs();
    const auto index = keyloom::indexOfPortNamed (outputs, deviceName);

    if (index < 0)
        return juce::Result::fail (deviceName + ": device does not exist");

    auto port = ports.openOutput (outputs.getReference (index));

    if (port == nullptr)
        return juce::Result::fail (deviceName + ": could not open device");

    if (! playTransferPlan (plan, *port, stopRequested))
        return juce::Result::fail (deviceName + ": the transfer was stopped");

    return juce::Result::ok();
}

juce::Result sendMappingThrough (const OrbiqPlus& model, const keyloom::MidiPorts& ports)
{
    const std::atomic<bool> neverStopped { false };
    return sendTransferPlan (buildTransferPlan (model), model.getDeviceName(), ports, neverStopped);
}

juce::Result OrbiqPlus::sendMapping()
{
    return sendMappingThrough (*this, keyloom::MidiPorts::getInstance());
}
