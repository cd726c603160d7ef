#pragma once

#include "VirtualMidiBus.h"
#include <condition_variable>
#include <mutex>

namespace keyloom
{
/** A virtual output that keeps every batch sent to it, with the time it was sent, for tests and
    benchmarks. The sender only pays for queuing the batch; recording happens on the port's thread. */
class MidiRecorder final
{
public:
    /** Lists an output named portName on the bus until the recorder is destroyed. */
    MidiRecorder (VirtualMidiBus& bus, const juce::String& portName);

    juce::String getPortName() const;

    std::vector<MidiBatch> getBatches() const;

    /** The messages of all batches, in order. */
    std::vector<juce::MidiMessage> getMessages() const;

    /** Waits until at least count messages have arrived; false on time-out. */
    bool waitForMessages (size_t count, int timeoutMs) const;

    void clear();

private:
    void record (const MidiBatch& batch);

    mutable std::mutex lock;
    mutable std::condition_variable arrived;
    std::vector<MidiBatch> batches;
    size_t messageCount = 0;

    // Last, so that it is removed, and its thread stopped, before the log goes.
    std::unique_ptr<VirtualMidiOutput> port;

    JUCE_DECLARE_NON_COPYABLE (MidiRecorder)
};
} // namespace keyloom
