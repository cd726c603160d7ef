#pragma once

#include "MidiBackend.h"
#include "VirtualMidiInput.h"
#include "VirtualMidiOutput.h"

namespace keyloom
{
class VirtualPortRegistry;

/** In-process MIDI ports, created, renamed and removed while the program runs, from any thread.
    Each port delivers on a thread of its own, as a device would. */
class VirtualMidiBus final : public MidiBackend
{
public:
    VirtualMidiBus();
    ~VirtualMidiBus() override;

    /** The bus that MidiPorts::getInstance() lists after the system's devices. */
    static VirtualMidiBus& getInstance();

    /** Lists a new output port last among the outputs; an empty receiver discards what arrives. */
    std::unique_ptr<VirtualMidiOutput> createOutput (const juce::String& name, VirtualMidiOutput::Receiver receiver);

    /** Lists a new input port last among the inputs. */
    std::unique_ptr<VirtualMidiInput> createInput (const juce::String& name);

    juce::Array<juce::MidiDeviceInfo> getOutputs() override;
    juce::Array<juce::MidiDeviceInfo> getInputs() override;
    std::unique_ptr<MidiOutputPort> openOutput (const juce::MidiDeviceInfo& port) override;
    std::unique_ptr<MidiInputPort> openInput (const juce::MidiDeviceInfo& port, MidiInputPort::Callback callback) override;

private:
    // Shared with every port handle, so handles may outlive the bus.
    std::shared_ptr<VirtualPortRegistry> registry;

    JUCE_DECLARE_NON_COPYABLE (VirtualMidiBus)
};
} // namespace keyloom
