/*
 * Provides MIDI ports made by the program itself. Creating a port starts a delivery thread for it
 * and enters it in the registry, where listing and opening look it up by kind. Messages sent to an
 * opened output are queued as batches, which the thread hands to the receiver. For an input, the
 * thread passes batches to the connection list, which calls the started inputs.
 */
#include "VirtualMidiBus.h"
#include "VirtualPortRegistry.h"

namespace keyloom
{
namespace
{
    /** The program's side of a virtual output: sending only queues. */
    class VirtualOutputConnection final : public MidiOutputPort
    {
    public:
        VirtualOutputConnection (juce::String portName, std::shared_ptr<DeliveryThread> portDelivery)
            : name (std::move (portName))
            , delivery (std::move (portDelivery))
        {
        }

        juce::String getName() const override { return name; }

        void sendMessageNow (const juce::MidiMessage& message) override
        {
            delivery->push ({ { message }, MidiBatch::Clock::now() });
        }

        void sendBlockOfMessagesNow (const juce::MidiBuffer& buffer) override
        {
            // A device sends nothing for an empty block, so there is no batch either.
            if (buffer.isEmpty())
                return;

            MidiBatch batch { {}, MidiBatch::Clock::now() };
            batch.messages.reserve ((size_t) buffer.getNumEvents());

            // The metadata only points into the caller's buffer; getMessage() makes a copy that
            // can outlive this call.
            for (const auto metadata : buffer)
                batch.messages.push_back (metadata.getMessage());

            delivery->push (std::move (batch));
        }

    private:
        juce::String name;
        // Shared, so this connection can still push after the port is gone; once the thread is
        // stopped, a push does nothing.
        std::shared_ptr<DeliveryThread> delivery;
    };

    /** The program's side of a virtual input. */
    class VirtualInputConnection final : public MidiInputPort
    {
    public:
        VirtualInputConnection (juce::String portName, std::shared_ptr<InputConnectionList> portConnections, MidiInputPort::Callback callback)
            : name (std::move (portName))
            , connections (std::move (portConnections))
            , connection (std::make_shared<InputConnection> (std::move (callback)))
        {
        }

        // Needed although the members free themselves: a delivery under way may still hold the
        // connection and would go on calling the callback.
        ~VirtualInputConnection() override { stop(); }

        juce::String getName() const override { return name; }

        void start() override
        {
            // Activated before it is listed, since a message that met a listed but inactive
            // connection would be lost.
            connection->setActive (true);
            connections->attach (connection);
        }

        void stop() override
        {
            // Detaching keeps later batches away, but one being delivered works from its own copy
            // of the list. Clearing the flag stops the rest of it, after waiting for a callback
            // running on another thread.
            connections->detach (*connection);
            connection->setActive (false);
        }

    private:
        juce::String name;
        std::shared_ptr<InputConnectionList> connections;
        std::shared_ptr<InputConnection> connection;
    };
} // namespace

VirtualMidiBus::VirtualMidiBus()
    : registry (std::make_shared<VirtualPortRegistry>())
{
}

VirtualMidiBus::~VirtualMidiBus() = default;

VirtualMidiBus& VirtualMidiBus::getInstance()
{
    static VirtualMidiBus bus;
    return bus;
}

std::unique_ptr<VirtualMidiOutput> VirtualMidiBus::createOutput (const juce::String& name, VirtualMidiOutput::Receiver receiver)
{
    auto port = std::make_shared<VirtualPort>();
    port->kind = VirtualPortKind::output;
    port->name = name;
    // Calling an empty std::function throws, so an output without a receiver gets one that
    // discards.
    if (receiver == nullptr)
        receiver = [] (const MidiBatch&) {};

    port->delivery = DeliveryThread::start (std::move (receiver));
    registry->add (port);
    return std::make_unique<VirtualMidiOutput> (registry, port);
}

std::unique_ptr<VirtualMidiInput> VirtualMidiBus::createInput (const juce::String& name)
{
    auto port = std::make_shared<VirtualPort>();
    port->kind = VirtualPortKind::input;
    port->name = name;
    port->connections = std::make_shared<InputConnectionList>();
    // The sink holds the list, not the port: the port owns the delivery thread, so holding the
    // port here would close a cycle of shared pointers.
    port->delivery = DeliveryThread::start ([connections = port->connections] (const MidiBatch& batch)
                                            { connections->deliver (batch); });
    // Listed last, so whoever finds the port finds its thread and connections already set.
    registry->add (port);
    return std::make_unique<VirtualMidiInput> (registry, port);
}

juce::Array<juce::MidiDeviceInfo> VirtualMidiBus::getOutputs()
{
    return registry->list (VirtualPortKind::output);
}

juce::Array<juce::MidiDeviceInfo> VirtualMidiBus::getInputs()
{
    return registry->list (VirtualPortKind::input);
}

std::unique_ptr<MidiOutputPort> VirtualMidiBus::openOutput (const juce::MidiDeviceInfo& info)
{
    if (auto port = registry->find (VirtualPortKind::output, info.identifier))
        return std::make_unique<VirtualOutputConnection> (registry->nameOf (*port), port->delivery);

    return nullptr;
}

std::unique_ptr<MidiInputPort> VirtualMidiBus::openInput (const juce::MidiDeviceInfo& info, MidiInputPort::Callback callback)
{
    if (auto port = registry->find (VirtualPortKind::input, info.identifier))
        return std::make_unique<VirtualInputConnection> (registry->nameOf (*port), port->connections, std::move (callback));

    return nullptr;
}
} // namespace keyloom
