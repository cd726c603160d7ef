/*
 * Builds the MIDI messages and byte packets of the upgrade protocol, without sending anything.
 * Both packet kinds start with ten sync bytes and a four-byte header, carry the command at byte 14
 * and end with a checksum over everything before it. The sender passes each packet byte through
 * nibbleNote, because a MIDI data byte holds just seven bits.
 */
#include "UpgradePackets.h"

#include <algorithm>
#include <numeric>

namespace keyloom
{
namespace
{
    constexpr int syncBytes = 10;
    constexpr juce::uint8 syncByte = 0x55;
    constexpr juce::uint8 packetHeader[] = { 0x1d, 0x03, 0x00, 0x49 };

    template <typename Packet>
    void writeHeader (Packet& packet)
    {
        std::fill_n (packet.begin(), syncBytes, syncByte);
        std::copy (std::begin (packetHeader), std::end (packetHeader), packet.begin() + syncBytes);
    }

    juce::MidiMessage sysEx (std::initializer_list<juce::uint8> bytes)
    {
        return juce::MidiMessage (std::data (bytes), (int) bytes.size());
    }
} // namespace

juce::MidiMessage attentionMessage()
{
    return juce::MidiMessage (0xef, 0x7f, 0x7f);
}

std::vector<juce::MidiMessage> enterCommands (ProductId product)
{
    const auto code = enterModeCode (product);
    // The code is split into two 7-bit halves, as System Exclusive data bytes must stay below
    // 0x80: 0x123 gives hi 0x02 and lo 0x23.
    const auto hi = (juce::uint8) ((code >> 7) & 0x7f);
    const auto lo = (juce::uint8) (code & 0x7f);
    const auto nineByte = sysEx ({ 0xf0, 0x1d, 0x03, hi, lo, 0x00, 0x7f, enterCommandByte7 (product), 0xf7 });
    const auto eightByte = sysEx ({ 0xf0, 0x1d, 0x03, hi, lo, 0x55, 0x7f, 0xf7 });

    switch (enterCommandForm (product))
    {
        case EnterCommandForm::eightByte:
            return { eightByte };
        case EnterCommandForm::both:
            return { nineByte, eightByte };
        case EnterCommandForm::nineByte:
            break;
    }

    return { nineByte };
}

juce::MidiMessage nibbleNote (juce::uint8 byte)
{
    // 0x5a becomes 9F 05 0A.
    return juce::MidiMessage (0x9f, byte >> 4, byte & 0x0f);
}

juce::uint8 packetChecksum (const juce::uint8* bytes, int count)
{
    return (juce::uint8) std::accumulate (bytes, bytes + count, 0u);
}

CommandPacket commandPacket (UpgradeCommand command, juce::uint8 argument)
{
    CommandPacket packet {};
    writeHeader (packet);
    packet[14] = (juce::uint8) command;
    packet[15] = argument;
    // The sum covers the sync bytes and header too: a reset with argument 0 adds up to 957, which
    // leaves 0xbd.
    packet[16] = packetChecksum (packet.data(), commandPacketSize - 1);
    return packet;
}

DataPacket dataPacket (const juce::uint8* image, int imageSize, int block, juce::uint8 sequence)
{
    DataPacket packet {};
    writeHeader (packet);
    packet[14] = (juce::uint8) UpgradeCommand::writeBlock;
    packet[15] = sequence;
    packet[16] = 0x00;

    const auto start = block * blockSize;
    // For a 1000-byte image, block 1 starts at 512 and copies 488 bytes, leaving 24 zeros. A block
    // past the end gives 0, so nothing is read beyond the image.
    const auto count = juce::jlimit (0, blockSize, imageSize - start);

    if (count > 0)
        std::copy_n (image + start, count, packet.begin() + dataOffset);

    packet[dataPacketSize - 1] = packetChecksum (packet.data(), dataPacketSize - 1);
    return packet;
}

int blockCount (int imageSize)
{
    // Rounds up: 1000 and 1024 bytes both take 2 blocks, 1025 takes 3, and 0 takes none.
    return (imageSize + blockSize - 1) / blockSize;
}
} // namespace keyloom
