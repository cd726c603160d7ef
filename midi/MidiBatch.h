#pragma once

#include <chrono>
#include <juce_audio_basics/juce_audio_basics.h>
#include <vector>

namespace keyloom
{
/** What one call handed to a port: a single message for sendMessageNow, every message of the
    buffer, in order, for sendBlockOfMessagesNow. */
struct MidiBatch
{
    using Clock = std::chrono::steady_clock;

    std::vector<juce::MidiMessage> messages;

    /** Taken inside the sender's call, so it measures the sender's pacing, not the delivery's. */
    Clock::time_point sentAt;
};
} // namespace keyloom
