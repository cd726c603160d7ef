/*
 * Rebuilds packets from the message stream and acts on each once its last byte is in. handle()
 * joins two nibbles into a byte; addByte() matches it against the fixed frame, learns the packet's
 * length from the command byte and passes a full packet to handleCommand() or handleBlock(). Both
 * check the packet first, then ask begin() whether a configured fault replaces or alters the step,
 * and only then change state and answer. packet, expectedSize and resyncing describe the packet
 * under way; connected, erased and blocksWritten carry the progress from one packet to the next.
 */
#include "UpgradeReceiver.h"

#include "UnitMessage.h"

#include <iterator>
#include <numeric>

namespace keyloom
{
namespace
{
    using Kind = UnitMessage::Kind;
    using Step = UpgradeFault::Step;

    constexpr juce::uint8 frame[] = { 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x1d, 0x03, 0x00, 0x49 };
    constexpr size_t commandAt = std::size (frame);
    // After the 14 frame bytes come command, argument and checksum: 14 + 3 = 17. A data packet has
    // command, sequence number, a zero byte, 512 data bytes and checksum: 14 + 3 + 512 + 1 = 530.
    constexpr size_t commandPacketSize = 17;
    constexpr size_t dataPacketSize = 530;
    constexpr int blockBytesAt = 17;
    constexpr int blockSize = 512;

    constexpr int connectCode = 0x7f;
    constexpr int eraseCode = 0x00;
    constexpr int blockCode = 0x01;
    constexpr int resetCode = 0x02;
    constexpr juce::uint8 eraseMode = 0x70;

    constexpr int okVelocity = 0x01;
    constexpr int errorVelocity = 0x7f;

    juce::String hex (int value)
    {
        return juce::String::toHexString (value).paddedLeft ('0', 2).toUpperCase();
    }

    // Sums all bytes but the last, which holds the sender's checksum, and keeps the low 8 bits.
    // The frame adds up to 0x3BB, so an erase packet (0x00, 0x70) must end in 0x2B, from 0x42B.
    // The packet must not be empty.
    juce::uint8 checksumOf (const std::vector<juce::uint8>& packet)
    {
        return (juce::uint8) std::accumulate (packet.begin(), packet.end() - 1, 0u);
    }

    bool isNibble (int value)
    {
        return juce::isPositiveAndBelow (value, 0x10);
    }
} // namespace

// shown takes its size from the member faults, since the parameter has been moved from by then;
// faults must therefore stay declared before shown.
UpgradeReceiver::UpgradeReceiver (std::vector<UpgradeFault> faultsToShow)
    : faults (std::move (faultsToShow))
    , shown (faults.size(), false)
{
}

void UpgradeReceiver::handle (const juce::MidiMessage& message, UnitContext& context)
{
    const auto unitMessage = classifyUnitMessage (message);

    if (unitMessage.kind == Kind::attention)
    {
        // Precedes every command packet.
        if (! packet.empty())
            dropPacket ("packet cut short after " + juce::String ((int) packet.size()) + " bytes by the attention message", context);

        // dropPacket() has just set this if a packet was cut short. A new packet starts here, so
        // an error in its frame is reported again.
        resyncing = false;
    }
    else if (unitMessage.kind == Kind::nibble && isNibble (unitMessage.high) && isNibble (unitMessage.low))
    {
        addByte ((juce::uint8) ((unitMessage.high << 4) | unitMessage.low), context);
    }
    else
    {
        dropPacket (describeBytes (message) + " in firmware-upgrade mode", context);
    }
}

void UpgradeReceiver::addByte (juce::uint8 byte, UnitContext& context)
{
    const auto index = packet.size();

    if (index < commandAt && byte != frame[index])
    {
        // Skip to where the next packet may start; one broken packet gives one reason.
        if (! resyncing)
            dropPacket ("packet byte " + juce::String ((int) index) + " is " + hex (byte) + ", expected " + hex (frame[index]), context);

        packet.clear();

        // The byte that broke the frame may itself be the first byte of the next packet, so it is
        // kept rather than lost.
        if (byte == frame[0])
            packet.push_back (byte);

        return;
    }

    packet.push_back (byte);

    if (index == commandAt)
    {
        resyncing = false;

        if (byte == blockCode)
            expectedSize = dataPacketSize;
        else if (byte == connectCode || byte == eraseCode || byte == resetCode)
            expectedSize = commandPacketSize;
        else
            dropPacket ("unknown command " + hex (byte), context);
    }

    // An unknown command has left expectedSize at 0 through dropPacket(), so the emptied packet is
    // not handled here.
    if (expectedSize != 0 && packet.size() == expectedSize)
    {
        if (expectedSize == commandPacketSize)
            handleCommand (context);
        else
            handleBlock (context);

        packet.clear();
        expectedSize = 0;
    }
}

void UpgradeReceiver::dropPacket (const juce::String& reason, UnitContext& context)
{
    context.rejected (reason);
    packet.clear();
    expectedSize = 0;
    resyncing = true;
}

// For packets whose frame and length were right: unlike dropPacket() it sends an answer and starts
// no resync. addByte() clears the packet afterwards.
void UpgradeReceiver::refuse (int code, const juce::String& reason, UnitContext& context)
{
    context.rejected (reason);
    context.answer (code, errorVelocity, 0);
}

// Returns the first fault in list order that fits and marks it as shown. A block fault is compared
// with blocksWritten before that block is counted, so index 0 hits the first block after an erase.
std::optional<UpgradeFault> UpgradeReceiver::faultFor (Step step)
{
    for (size_t i = 0; i < faults.size(); ++i)
    {
        const auto& fault = faults[i];

        if (fault.step == step && (step != Step::block || fault.block == blocksWritten) && ! (fault.once && shown[i]))
        {
            shown[i] = true;
            return fault;
        }
    }

    return std::nullopt;
}

std::optional<int> UpgradeReceiver::begin (Step step, int code, UnitContext& context)
{
    const auto fault = faultFor (step);

    if (! fault.has_value())
        return 0;

    switch (fault->kind)
    {
        case UpgradeFault::Kind::silence:
            // A value, even this one, tells the caller to do the step; nullopt tells it to leave
            // the state untouched.
            return noAnswer;
        case UpgradeFault::Kind::errorReply:
            context.answer (code, errorVelocity, 0);
            return std::nullopt;
        case UpgradeFault::Kind::portsVanish:
            context.removePorts();
            return std::nullopt;
        case UpgradeFault::Kind::errorBeforeReply:
            context.answer (code, errorVelocity, 0);
            return 0;
        case UpgradeFault::Kind::delayedReply:
            break;
    }

    return fault->delayMs;
}

void UpgradeReceiver::answer (int code, int delayMs, UnitContext& context)
{
    if (delayMs != noAnswer)
        context.answer (code, okVelocity, delayMs);
}

void UpgradeReceiver::handleCommand (UnitContext& context)
{
    const int command = packet[commandAt];
    const int argument = packet[commandAt + 1];

    if (checksumOf (packet) != packet.back())
    {
        refuse (command, "command packet checksum " + hex (packet.back()) + ", expected " + hex (checksumOf (packet)), context);
        return;
    }

    if (command == connectCode)
    {
        if (auto delay = begin (Step::connect, connectCode, context))
        {
            connected = true;
            answer (connectCode, *delay, context);
        }
    }
    else if (command == eraseCode)
    {
        if (! connected)
            refuse (eraseCode, "erase before connect", context);
        else if (argument != eraseMode)
            refuse (eraseCode, "erase mode " + hex (argument) + ", expected " + hex (eraseMode), context);
        else if (auto delay = begin (Step::erase, eraseCode, context))
        {
            erased = true;
            blocksWritten = 0;
            context.imageErased();
            answer (eraseCode, *delay, context);
        }
    }
    else if (auto delay = begin (Step::reset, resetCode, context))
    {
        answer (resetCode, *delay, context);
        // Reset needs no connect before it. With a delayed reply the unit stays in this mode just
        // as long; noAnswer (-1) becomes 0, so a silent unit leaves at once.
        context.leaveUpgradeMode (juce::jmax (0, *delay));
    }
}

void UpgradeReceiver::handleBlock (UnitContext& context)
{
    const int sequence = packet[commandAt + 1];
    // The packet has one byte for the sequence number, so it wraps: block 255 expects 255, block
    // 256 expects 0. A refused block is not counted, and the same number is expected again.
    const int expectedSequence = blocksWritten & 0xff;

    if (checksumOf (packet) != packet.back())
        refuse (blockCode, "block " + juce::String (blocksWritten) + " checksum " + hex (packet.back()) + ", expected " + hex (checksumOf (packet)), context);
    else if (packet[commandAt + 2] != 0)
        refuse (blockCode, "block " + juce::String (blocksWritten) + " byte 16 is " + hex (packet[commandAt + 2]) + ", expected 00", context);
    else if (! erased)
        refuse (blockCode, "block before erase", context);
    else if (sequence != expectedSequence)
        refuse (blockCode, "block sequence number " + juce::String (sequence) + ", expected " + juce::String (expectedSequence), context);
    else if (auto delay = begin (Step::block, blockCode, context))
    {
        // Passes bytes 17 to 528. The pointer leads into packet, which addByte() clears as soon as
        // this method returns.
        context.blockWritten (packet.data() + blockBytesAt, blockSize);
        ++blocksWritten;
        answer (blockCode, *delay, context);
    }
}
} // namespace keyloom
