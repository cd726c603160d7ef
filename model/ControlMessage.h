#pragma once

#include "ControlTypes.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <optional>

namespace keyloom
{

// What a control of the unit said, as the matching sees it. In the Hui modes a button speaks in
// two messages (B0 0F zone, then B0 2F port), which count as one huiPort message; everything else
// is one three-byte channel message.
struct ControlMessage
{
    bool huiPort = false;
    std::uint8_t status = 0; // 0xB0 for a Hui port
    std::uint8_t data1 = 0; // the zone for a Hui port
    std::uint8_t data2 = 0; // the port for a Hui port

    // "90 18 7F", or "B0 0F 0D / B0 2F 42" for a Hui port.
    juce::String bytesText() const;

    // The meaning in MIDI terms: "Note On 24 (C1) velocity 127 channel 1", "Hui zone 0x0D port 0x42".
    juce::String meaning() const;

    bool operator== (const ControlMessage& other) const
    {
        return huiPort == other.huiPort && status == other.status && data1 == other.data1 && data2 == other.data2;
    }
};

// Turns the messages of a unit into ControlMessages, one message at a time, for a protocol. A Hui
// zone selection waits for its port message; messages that are not three-byte channel messages
// (System Exclusive, clock) mean nothing to the matching.
class ControlMessageReader
{
public:
    explicit ControlMessageReader (ControlProtocol protocolToRead = ControlProtocol::Mcp)
        : protocol (protocolToRead) {}

    void setProtocol (ControlProtocol newProtocol);

    std::optional<ControlMessage> read (const juce::uint8* bytes, int size);
    std::optional<ControlMessage> read (const juce::MidiMessage& message) { return read (message.getRawData(), message.getRawDataSize()); }

private:
    ControlProtocol protocol;
    std::optional<std::uint8_t> zone;
};

} // namespace keyloom
