/*
 * Puts JUCE's MIDI devices behind the port interfaces. Opening goes by identifier alone and wraps
 * the device in a port object that owns it and passes calls straight through. For inputs, a small
 * forwarder turns JUCE's callback interface into the std::function the caller gave.
 */
#include "JuceMidiBackend.h"

namespace keyloom
{
namespace
{
    // Built only around a device that did open, so its calls need no null check.
    class JuceOutputPort final : public MidiOutputPort
    {
    public:
        explicit JuceOutputPort (std::unique_ptr<juce::MidiOutput> openedDevice)
            : device (std::move (openedDevice))
        {
        }

        juce::String getName() const override { return device->getName(); }
        void sendMessageNow (const juce::MidiMessage& message) override { device->sendMessageNow (message); }
        void sendBlockOfMessagesNow (const juce::MidiBuffer& buffer) override { device->sendBlockOfMessagesNow (buffer); }

    private:
        std::unique_ptr<juce::MidiOutput> device;
    };

    // Built in two steps: until open() has returned true there is no device, and getName(),
    // start() and stop() must not be called.
    class JuceInputPort final : public MidiInputPort
    {
    public:
        explicit JuceInputPort (MidiInputPort::Callback callbackToUse)
            : forwarder (std::move (callbackToUse))
        {
        }

        /** Separate from the constructor because the device needs the forwarder's address. */
        bool open (const juce::String& identifier)
        {
            // JUCE opens the device without starting it, so no message reaches the forwarder
            // before start().
            device = juce::MidiInput::openDevice (identifier, &forwarder);
            return device != nullptr;
        }

        juce::String getName() const override { return device->getName(); }
        void start() override { device->start(); }
        void stop() override { device->stop(); }

    private:
        struct Forwarder final : public juce::MidiInputCallback
        {
            explicit Forwarder (MidiInputPort::Callback c)
                : callback (std::move (c)) {}

            // Runs on JUCE's MIDI thread; the device argument is ignored because each port has a
            // forwarder of its own.
            void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override
            {
                callback (message);
            }

            MidiInputPort::Callback callback;
        };

        // Declared before the device: closing a JUCE input waits for a running callback, so the
        // forwarder must outlive it.
        Forwarder forwarder;
        std::unique_ptr<juce::MidiInput> device;
    };
} // namespace

juce::Array<juce::MidiDeviceInfo> JuceMidiBackend::getOutputs()
{
    return juce::MidiOutput::getAvailableDevices();
}

juce::Array<juce::MidiDeviceInfo> JuceMidiBackend::getInputs()
{
    return juce::MidiInput::getAvailableDevices();
}

std::unique_ptr<MidiOutputPort> JuceMidiBackend::openOutput (const juce::MidiDeviceInfo& port)
{
    if (auto device = juce::MidiOutput::openDevice (port.identifier))
        return std::make_unique<JuceOutputPort> (std::move (device));

    return nullptr;
}

std::unique_ptr<MidiInputPort> JuceMidiBackend::openInput (const juce::MidiDeviceInfo& port, MidiInputPort::Callback callback)
{
    auto input = std::make_unique<JuceInputPort> (std::move (callback));

    // On failure the half-built port is destroyed on return, together with the callback moved into
    // it.
    if (! input->open (port.identifier))
        return nullptr;

    return input;
}
} // namespace keyloom
