#pragma once

#include "MidiPorts.h"

#include <array>
#include <atomic>
#include <functional>
#include <vector>

namespace keyloom
{
/** One short message from a unit as the input's thread saw it. Longer messages (System
    Exclusive) come from no control of the surface and are not kept. */
struct IncomingMessage
{
    std::array<juce::uint8, 3> bytes {};
    int size = 0;
    double timeMs = 0; // juce::Time::getMillisecondCounterHiRes() when it arrived
};

/** Listens to one input port. The port's thread only copies each message into a ring and calls
    the wake-up function (which must not block); the reader takes them on its own thread. When the
    ring is full, further messages are counted as lost. */
class UnitInput final
{
public:
    static constexpr int capacity = 1 << 16;

    /** wakeUp runs on the input's thread after each message. */
    explicit UnitInput (std::function<void()> wakeUp, MidiPorts& ports = MidiPorts::getInstance());
    ~UnitInput();

    /** Closes what is open, then opens and starts the input named portName (ignoring case).
        False, with nothing open, when there is no such port or it cannot be opened. */
    bool open (const juce::String& portName);
    void close();
    bool isOpen() const { return input != nullptr; }
    juce::String getPortName() const;

    /** Moves up to maxCount waiting messages, oldest first, to the end of into. */
    void read (std::vector<IncomingMessage>& into, int maxCount = capacity);

    /** Messages that found the ring full since the input was opened. */
    int getLost() const { return lost.load(); }

private:
    void arrived (const juce::MidiMessage& message);

    MidiPorts& ports;
    std::function<void()> wakeUp;
    std::unique_ptr<MidiInputPort> input;

    juce::AbstractFifo fifo { capacity };
    std::vector<IncomingMessage> ring = std::vector<IncomingMessage> ((size_t) capacity);
    std::atomic<int> lost { 0 };

    JUCE_DECLARE_NON_COPYABLE (UnitInput)
};
} // namespace keyloom
