#include "TransferSender.h"

#include "MidiPorts.h"
#include "PreciseWait.h"

void playTransferPlan (const TransferPlan& plan, keyloom::MidiOutputPort& port)
{
    juce::MidiBuffer buffer;

    for (const auto& batch : plan.batches)
    {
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
}

juce::Result sendMappingThrough (OrbiqPlus& model, const keyloom::MidiPorts& ports)
{
    const auto name = model.getDeviceName();

    if (name.isEmpty())
        return juce::Result::fail ("No device selected");

    const auto outputs = ports.getOutputs();
    const auto index = keyloom::indexOfPortNamed (outputs, name);

    if (index < 0)
        return juce::Result::fail (name + ": device does not exist");

    auto port = ports.openOutput (outputs.getReference (index));

    if (port == nullptr)
        return juce::Result::fail (name + ": could not open device");

    const auto plan = buildTransferPlan (model);
    model.setProductId (plan.productId);
    playTransferPlan (plan, *port);
    port.reset(); // closes it
    return juce::Result::ok();
}

juce::Result OrbiqPlus::sendMapping()
{
    return sendMappingThrough (*this, keyloom::MidiPorts::getInstance());
}
