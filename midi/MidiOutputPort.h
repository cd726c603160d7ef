#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace keyloom
{
/** An open MIDI output. Destroying it closes the port. Sending to a port that has gone away
    since it was opened does nothing. */
class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;

    /** The port's name when it was opened. */
    virtual juce::String getName() const = 0;

    virtual void sendMessageNow (const juce::MidiMessage& message) = 0;

    /** Sends every message of the buffer at once, in order; their sample positions are ignored. */
    virtual void sendBlockOfMessagesNow (const juce::MidiBuffer& buffer) = 0;
};
} // namespace keyloom
