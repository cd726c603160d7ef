/*
 * Logs the batches sent to a virtual output. The port's thread appends them through record(),
 * while other threads read copies, wait or clear; one lock guards the log and its message count.
 */
#include "MidiRecorder.h"

namespace keyloom
{
// The callback may run as soon as the port is listed; port is the last member, so the lock and the
// log already exist.
MidiRecorder::MidiRecorder (VirtualMidiBus& bus, const juce::String& portName)
    : port (bus.createOutput (portName, [this] (const MidiBatch& batch)
                              { record (batch); }))
{
}

juce::String MidiRecorder::getPortName() const
{
    return port->getName();
}

void MidiRecorder::record (const MidiBatch& batch)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        batches.push_back (batch);
        messageCount += batch.messages.size();
    }

    arrived.notify_all();
}

std::vector<MidiBatch> MidiRecorder::getBatches() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return batches;
}

std::vector<juce::MidiMessage> MidiRecorder::getMessages() const
{
    const std::lock_guard<std::mutex> guard (lock);
    std::vector<juce::MidiMessage> messages;
    messages.reserve (messageCount);

    for (const auto& batch : batches)
        messages.insert (messages.end(), batch.messages.begin(), batch.messages.end());

    return messages;
}

bool MidiRecorder::waitForMessages (size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> guard (lock);
    // Counts messages since the last clear(), not batches: after batches of 3 and 2, a wait for 4
    // succeeds.
    return arrived.wait_for (guard, std::chrono::milliseconds (timeoutMs), [&]
                             { return messageCount >= count; });
}

void MidiRecorder::clear()
{
    // Batches still queued on the port's thread are not dropped; they land in the log afterwards.
    const std::lock_guard<std::mutex> guard (lock);
    batches.clear();
    messageCount = 0;
}
} // namespace keyloom
