#pragma once

#include "VirtualMidiPort.h"
#include <juce_audio_basics/juce_audio_basics.h>

namespace keyloom
{
/** A virtual port that the program lists as an input. What the creator sends reaches every
    started input of the program on this port, on the port's own thread, in the order sent. */
class VirtualMidiInput final : public VirtualMidiPort
{
public:
    VirtualMidiInput (std::shared_ptr<VirtualPortRegistry> registry, std::shared_ptr<VirtualPort> port);

    /** Queues the message and returns at once; does nothing once the port is removed. The
        message reaches the program with the time of this call as its time stamp, in seconds
        of juce::Time::getMillisecondCounterHiRes(). */
    void send (const juce::MidiMessage& message);
};
} // namespace keyloom
