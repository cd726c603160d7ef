/*
 * Writes a firmware image to a unit over a pair of MIDI ports, in a fixed sequence: connect,
 * erase, the image block by block, reset. Both ports must be open and an image loaded before flash
 * is called; otherwise it returns an outcome naming what is lacking and sends nothing. Each packet
 * is answered through the input's callback, where handleMessage turns the reply into a flag that
 * flash waits for with a time budget. FlashOutcome carries the way the sequence ended, and
 * getErrorMessage turns that into text for the user.
 */
#include "FlashEngine.h"

#include "FirmwareImage.h"
#include "MidiPorts.h"

namespace keyloom
{
namespace
{
    constexpr int replyStatus = 0x9f; // Note On, channel 16
    constexpr int errorVelocity = 0x7f;

    const char* const powerOffText = "Your firmware has been upgraded! Power off your unit and wait for 5 seconds, then turn back "
                                     "on for changes to take effect";
} // namespace

juce::String FlashOutcome::getErrorMessage() const
{
    switch (kind)
    {
        case Kind::done:
            return {};
        case Kind::noInput:
            return "No MIDI input device is open";
        case Kind::noOutput:
            return "No MIDI output device is open";
        case Kind::imageRefused:
            return firmwareExceptionText;
        case Kind::noConnectAnswer:
            return "Could not connect to hardware";
        case Kind::blockNotConfirmed:
        case Kind::blockRefused:
            return "Could not write new firmware";
        // The reset is sent only after every block was confirmed, so a refusal here leaves the
        // image written. The user is therefore told of the upgrade and asked to restart the unit
        // by hand.
        case Kind::resetRefused:
            return powerOffText;
        case Kind::stopped:
            return "Stopped between two packets";
    }

    return {};
}

FlashEngine::FlashEngine (const UpgradeEnvironment& environmentToUse)
    : environment (environmentToUse)
{
}

FlashEngine::~FlashEngine()
{
    // The input's callback holds this object's address, so the input is stopped and destroyed
    // before the reply flags go.
    close();
}

void FlashEngine::openDevices (const juce::String& portName)
{
    close();

    input = environment.ports.openInput (portName, [this] (const juce::MidiMessage& message)
                                         { handleMessage (message); });
    output = environment.ports.openOutput (portName);

    // The input starts only after both ports have been tried. Either pointer may be null after a
    // failed opening, which devicesOpen and flash check.
    if (input != nullptr)
        input->start();
}

bool FlashEngine::devicesOpen() const
{
    return input != nullptr && output != nullptr;
}

void FlashEngine::close()
{
    if (input != nullptr)
        input->stop();

    input.reset();
    output.reset();
}

juce::Result FlashEngine::loadFirmware (const juce::File& file)
{
    // The file is remembered even when reading it fails. The overload that takes a memory block
    // leaves this value untouched.
    firmwareFile = file;
    return readFirmwareImage (file, image);
}

void FlashEngine::loadFirmware (juce::MemoryBlock newImage)
{
    image = std::move (newImage);
}

int FlashEngine::getImageSize() const
{
    // Clamped to the largest int, so a huge image cannot turn into a negative size.
    return (int) juce::jmin (image.getSize(), (size_t) std::numeric_limits<int>::max());
}

const juce::File& FlashEngine::getFirmwareFile() const
{
    return firmwareFile;
}

bool FlashEngine::hasReply (Reply reply) const
{
    return replies[(size_t) reply].load();
}

void FlashEngine::clearReplies()
{
    for (auto& flag : replies)
        flag = false;
}

bool FlashEngine::waitForReply (Reply reply, int budgetMs)
{
    auto& flag = flagOf (reply);
    // Watches only the flag asked for: an error reply does not end this wait early.
    return environment.clock.waitUntil ([&flag]
                                        { return flag.load(); },
                                        budgetMs);
}

void FlashEngine::send (const juce::MidiMessage& message)
{
    output->sendMessageNow (message);

    // With pacing on, the pause comes after every second message, counted across packets: after
    // messages 2, 4, 6 and so on.
    if (environment.pacing && ++messagesSincePause == 2)
    {
        messagesSincePause = 0;
        environment.clock.wait (1);
    }
}

void FlashEngine::sendPacket (const juce::uint8* bytes, int size)
{
    // Each byte of the packet travels as one MIDI message of its own, so size is also the number
    // of messages sent.
    for (int i = 0; i < size; ++i)
        send (nibbleNote (bytes[i]));
}

void FlashEngine::sendCommand (UpgradeCommand command, juce::uint8 argument)
{
    const auto packet = commandPacket (command, argument);
    // The attention message precedes command packets only; image blocks go out through sendPacket
    // without it.
    send (attentionMessage());
    sendPacket (packet.data(), (int) packet.size());
}

// A stop request is honoured before the connect, the erase and each block, never inside a packet.
// Once the last block has begun, the sequence no longer asks and goes on to the reset.
FlashOutcome FlashEngine::flash (ProductId product, Listener& listener, const std::function<bool()>& stopRequested)
{
    const auto stopped = [&stopRequested]
    { return stopRequested != nullptr && stopRequested(); };
    // The three extra units keep the total above the image size: for a size of 1000 the total is
    // 1003, and the last report is 1000.
    const auto reportProgress = [&listener, total = getImageSize() + 3] (int done)
    { listener.flashProgress (done, total); };

    if (input == nullptr)
        return { FlashOutcome::Kind::noInput };

    if (output == nullptr)
        return { FlashOutcome::Kind::noOutput };

    const auto size = getImageSize();

    // The lower bound is inclusive and the upper one exclusive. The check uses the block's real
    // size rather than the clamped int, and comes before the first packet, so a refused image
    // leaves the unit untouched.
    if (image.getSize() < (size_t) minImageSize || image.getSize() >= (size_t) imageSizeLimit)
    {
        clearReplies();
        return { FlashOutcome::Kind::imageRefused };
    }

    clearReplies();
    messagesSincePause = 0;
    reportProgress (0);
    listener.flashStatus ("Connecting...");

    if (stopped())
        return { FlashOutcome::Kind::stopped };

    sendCommand (UpgradeCommand::connect, 0x00);

    if (! waitForReply (Reply::connected, connectBudgetMs))
    {
        clearReplies();
        return { FlashOutcome::Kind::noConnectAnswer };
    }

    environment.clock.wait (0);
    reportProgress (1);
    listener.flashStatus ("Erasing...");

    if (stopped())
    {
        clearReplies();
        return { FlashOutcome::Kind::stopped };
    }

    // The erase is the one packet that depends on the product.
    sendCommand (UpgradeCommand::erase, eraseModeByte (product));

    // A unit may erase without saying so; the blocks' replies tell whether writing works.
    if (! waitForReply (Reply::erased, eraseBudgetMs))
        clearReplies();

    environment.clock.wait (0);
    reportProgress (2);
    listener.flashStatus ("Installing...");

    const auto* bytes = static_cast<const juce::uint8*> (image.getData());

    for (int block = 0; block < blockCount (size); ++block)
    {
        if (stopped())
        {
            clearReplies();
            return { FlashOutcome::Kind::stopped };
        }

        const auto packet = dataPacket (bytes, size, block, (juce::uint8) block);
        // Cleared before sending, because the flag is still set from the previous block and would
        // otherwise confirm this one at once.
        flagOf (Reply::blockWritten) = false;
        sendPacket (packet.data(), (int) packet.size());

        if (! waitForReply (Reply::blockWritten, blockBudgetMs))
        {
            // Read before clearReplies wipes it. It separates a unit that reported an error from
            // one that stayed silent; both outcomes carry the index of the block.
            const auto refused = hasReply (Reply::error);
            clearReplies();
            return { refused ? FlashOutcome::Kind::blockRefused : FlashOutcome::Kind::blockNotConfirmed, block };
        }

        // The last block's position passes the image's end; progress stops at the image's size.
        reportProgress (juce::jmin ((block + 1) * blockSize, size));
    }

    environment.clock.wait (0);
    listener.flashStatus ("Resetting...");

    // An error reply to an earlier packet must not be taken for the unit's answer to the reset.
    flagOf (Reply::resetDone) = false;
    flagOf (Reply::error) = false;
    sendCommand (UpgradeCommand::reset, 0x00);

    // Either answer ends this wait, unlike the earlier ones, so a refused reset is noticed without
    // using up the budget.
    environment.clock.waitUntil ([this]
                                 { return hasReply (Reply::resetDone) || hasReply (Reply::error); },
                                 resetBudgetMs);

    // If both replies arrived, the confirmation wins.
    const auto resetRefused = hasReply (Reply::error) && ! hasReply (Reply::resetDone);
    clearReplies();

    if (resetRefused)
        return { FlashOutcome::Kind::resetRefused };

    // Silence after the reset counts as success: the unit may restart before it answers.
    environment.clock.wait (0);
    return {};
}

void FlashEngine::handleMessage (const juce::MidiMessage& message)
{
    // Bytes 0 to 2 are read below, so shorter messages are dropped first.
    if (message.getRawDataSize() < 3)
        return;

    const auto* data = message.getRawData();

    if (data[0] != replyStatus)
        return;

    // The velocity is tested before the note number, so an error counts for any command: the erase
    // command's note with velocity 0x7f sets error and not erased. With another velocity, the note
    // number says which command is confirmed.
    if (data[2] == errorVelocity)
    {
        flagOf (Reply::error) = true;
        return;
    }

    switch (data[1])
    {
        case (int) UpgradeCommand::connect:
            flagOf (Reply::connected) = true;
            break;
        case (int) UpgradeCommand::erase:
            flagOf (Reply::erased) = true;
            break;
        case (int) UpgradeCommand::writeBlock:
            flagOf (Reply::blockWritten) = true;
            break;
        case (int) UpgradeCommand::reset:
            flagOf (Reply::resetDone) = true;
            break;
        default:
            break;
    }
}
} // namespace keyloom
