#pragma once

#include "MidiBackend.h"
#include "MidiPortInfo.h"
#include <vector>

namespace keyloom
{
/** Lists and opens the MIDI ports of several backends as one system would: the ports of the
    first backend, then those of the next. All members may be called from any thread, including
    from an input callback. */
class MidiPorts final
{
public:
    /** The backends are asked in this order and must outlive this object. */
    explicit MidiPorts (std::vector<MidiBackend*> backends);

    /** The operating system's devices, then the ports of VirtualMidiBus::getInstance(). */
    static MidiPorts& getInstance();

    /** Each listing asks every backend once. Names are in the system's order, duplicates
        included. */
    juce::Array<MidiPortInfo> getOutputs() const;
    juce::Array<MidiPortInfo> getInputs() const;
    juce::StringArray getOutputNames() const;
    juce::StringArray getInputNames() const;

    /** nullptr when the port is gone or cannot be opened. */
    std::unique_ptr<MidiOutputPort> openOutput (const MidiPortInfo& port) const;

    /** The input is opened stopped; nullptr when the port is gone or cannot be opened. */
    std::unique_ptr<MidiInputPort> openInput (const MidiPortInfo& port, MidiInputPort::Callback callback) const;

    /** Opens the first output named exactly name (case-sensitive); nullptr when there is none or
        it cannot be opened. */
    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& name) const;

    /** Opens, stopped, the first input whose name equals name ignoring case; nullptr when there is
        none or it cannot be opened. */
    std::unique_ptr<MidiInputPort> openInput (const juce::String& name, MidiInputPort::Callback callback) const;

private:
    juce::Array<MidiPortInfo> collect (juce::Array<juce::MidiDeviceInfo> (MidiBackend::*listing)()) const;
    MidiBackend* backendOf (const MidiPortInfo& port) const;

    std::vector<MidiBackend*> backends;

    JUCE_DECLARE_NON_COPYABLE (MidiPorts)
};
} // namespace keyloom
