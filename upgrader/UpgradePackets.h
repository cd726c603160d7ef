#pragma once

#include "ProductCatalogue.h"

#include <array>
#include <juce_audio_basics/juce_audio_basics.h>
#include <vector>

// The messages of the firmware-upgrade protocol: the enter command to a unit in normal
// operation, and the packets to a unit in upgrade mode, which travel byte by byte as nibble notes.
namespace keyloom
{
constexpr int blockSize = 512;
constexpr int minImageSize = blockSize;
constexpr int imageSizeLimit = 0x200000; // images must be smaller
constexpr int commandPacketSize = 17;
constexpr int dataPacketSize = 530;
constexpr int dataOffset = 17; // where a data packet's image bytes start

using CommandPacket = std::array<juce::uint8, commandPacketSize>;
using DataPacket = std::array<juce::uint8, dataPacketSize>;

// The command byte of a packet, which the unit's reply carries back as its note number.
enum class UpgradeCommand : juce::uint8
{
    erase = 0x00,
    writeBlock = 0x01,
    reset = 0x02,
    connect = 0x7f
};

// EF 7F 7F: precedes the enter command and every command packet.
juce::MidiMessage attentionMessage();

// The System Exclusive messages of the product's enter command, in the order they are sent (two
// for products that send both forms).
std::vector<juce::MidiMessage> enterCommands (ProductId product);

// 9F, b >> 4, b & 0x0F.
juce::MidiMessage nibbleNote (juce::uint8 byte);

CommandPacket commandPacket (UpgradeCommand command, juce::uint8 argument);

// The packet of block `block` of the image (bytes 512·block onwards); the bytes past the image's
// end are zeros.
DataPacket dataPacket (const juce::uint8* image, int imageSize, int block, juce::uint8 sequence);

int blockCount (int imageSize);

// Sum of the bytes, modulo 256: the last byte of every packet.
juce::uint8 packetChecksum (const juce::uint8* bytes, int count);
} // namespace keyloom
