#pragma once

#include "MidiInputPort.h"
#include "MidiOutputPort.h"
#include "ProductCatalogue.h"
#include "UpgradeEnvironment.h"
#include "UpgradePackets.h"

#include <array>
#include <atomic>
#include <functional>
#include <juce_audio_basics/juce_audio_basics.h>

namespace keyloom
{
/** How a flash ended: what the wizard words for the user and the command-line tool prints. */
struct FlashOutcome
{
    enum class Kind
    {
        done,
        noInput, // no input port open
        noOutput, // no output port open
        imageRefused, // no image of a size that can be flashed is loaded
        noConnectAnswer, // the unit did not confirm the connect command
        blockNotConfirmed, // the unit said nothing to block (or to the erase, as block 0)
        blockRefused, // the unit answered block with an error (its checksum did not match)
        resetRefused, // the image is written, but the unit refused the reset
        stopped // asked to stop, between two packets
    };

    Kind kind = Kind::done;
    int block = -1; // blockNotConfirmed and blockRefused: which block, counted from 0

    bool wasOk() const { return kind == Kind::done; }

    /** The short text the command-line tool prints. */
    juce::String getErrorMessage() const;
};

/** Writes a firmware image to a unit in firmware-upgrade mode through its upgrade-mode ports:
    connect, erase, the image in 512-byte blocks, reset, each awaiting the unit's reply.

    flash runs on whichever thread calls it: it waits through the environment's clock, tells its
    listener on that thread and asks for a stop there too. Only handleMessage runs on the input
    port's thread, and it only sets the atomic reply flags. */
class FlashEngine final
{
public:
    /** Where a flash shows how far it is; called on the thread that runs the flash. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** done of total: the image's bytes written, of its size plus one each for connect, erase
            and reset. */
        virtual void flashProgress (int done, int total) = 0;

        virtual void flashStatus (const juce::String& text) = 0;
    };

    /** The replies a unit gives, each kept as a flag until the sequence clears it. */
    enum class Reply
    {
        connected,
        erased,
        blockWritten,
        resetDone,
        error
    };

    explicit FlashEngine (const UpgradeEnvironment& environment = standardUpgradeEnvironment());
    ~FlashEngine();

    /** Closes what is open, then opens the input named portName (ignoring case) and the output
        named exactly portName, and starts the input if it opened. */
    void openDevices (const juce::String& portName);
    bool devicesOpen() const;
    void close();

    /** Reads the image as readFirmwareImage does; a file that is refused leaves an image of size 0
        and the result gives the reason. */
    juce::Result loadFirmware (const juce::File& file);
    void loadFirmware (juce::MemoryBlock image);
    int getImageSize() const;
    const juce::File& getFirmwareFile() const;

    /** Flashes the loaded image to a unit of product. stopRequested, asked before each packet,
        ends the sequence between two packets (stopped); the unit is left in upgrade mode. */
    FlashOutcome flash (ProductId product, Listener& listener, const std::function<bool()>& stopRequested = {});

    bool hasReply (Reply reply) const;

    /** Takes a message the unit sent. */
    void handleMessage (const juce::MidiMessage& message);

    // The unit's side of a flash must fit these, counted from the packet's last byte.
    static constexpr int connectBudgetMs = 150 * 33;
    static constexpr int eraseBudgetMs = 150 * 33;
    static constexpr int blockBudgetMs = 300 * 33;
    static constexpr int resetBudgetMs = 150 * 33;

private:
    std::atomic<bool>& flagOf (Reply reply) { return replies[(size_t) reply]; }
    void clearReplies();
    bool waitForReply (Reply reply, int budgetMs);

    void send (const juce::MidiMessage& message);
    void sendPacket (const juce::uint8* bytes, int size);
    void sendCommand (UpgradeCommand command, juce::uint8 argument);

    const UpgradeEnvironment& environment;

    std::unique_ptr<MidiInputPort> input;
    std::unique_ptr<MidiOutputPort> output;

    juce::File firmwareFile;
    juce::MemoryBlock image;

    int messagesSincePause = 0;

    // One flag per Reply, in its order.
    std::array<std::atomic<bool>, 5> replies {};

    JUCE_DECLARE_NON_COPYABLE (FlashEngine)
};
} // namespace keyloom
