#pragma once

#include "MidiInputPort.h"
#include "MidiOutputPort.h"
#include <juce_audio_devices/juce_audio_devices.h>
#include <memory>

namespace keyloom
{
/** One source of MIDI ports. Every member may be called from any thread. */
class MidiBackend
{
public:
    virtual ~MidiBackend() = default;

    /** Output ports in the backend's order, duplicate names included. */
    virtual juce::Array<juce::MidiDeviceInfo> getOutputs() = 0;
    virtual juce::Array<juce::MidiDeviceInfo> getInputs() = 0;

    /** nullptr when the port is gone or cannot be opened. */
    virtual std::unique_ptr<MidiOutputPort> openOutput (const juce::MidiDeviceInfo& port) = 0;

    /** The input is opened stopped; nullptr when the port is gone or cannot be opened. */
    virtual std::unique_ptr<MidiInputPort> openInput (const juce::MidiDeviceInfo& port, MidiInputPort::Callback callback) = 0;
};
} // namespace keyloom
