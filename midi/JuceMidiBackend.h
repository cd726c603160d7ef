#pragma once

#include "MidiBackend.h"

namespace keyloom
{
/** The operating system's MIDI devices through JUCE. On Linux every listing opens an ALSA
    client, so each getOutputs() or getInputs() call asks the system exactly once. */
class JuceMidiBackend final : public MidiBackend
{
public:
    juce::Array<juce::MidiDeviceInfo> getOutputs() override;
    juce::Array<juce::MidiDeviceInfo> getInputs() override;
    std::unique_ptr<MidiOutputPort> openOutput (const juce::MidiDeviceInfo& port) override;
    std::unique_ptr<MidiInputPort> openInput (const juce::MidiDeviceInfo& port, MidiInputPort::Callback callback) override;
};
} // namespace keyloom
