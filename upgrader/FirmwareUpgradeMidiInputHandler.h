#pragma once

#include "FirmwareUpgradeComponent.h"
#include "MidiInputPort.h"
#include "MidiOutputPort.h"
#include "UpgradeEnvironment.h"
#include "UpgradeOwner.h"
#include "UpgradePackets.h"

#include <atomic>
#include <functional>
#include <juce_audio_devices/juce_audio_devices.h>

namespace corvane
{
/** Writes a firmware image to a unit in firmware-upgrade mode through its upgrade-mode ports:
    connect, erase, the image in 512-byte blocks, reset, each awaiting the unit's reply. Everything
    runs on the message thread except handleIncomingMidiMessage, which runs on the input's thread
    and only sets the atomic reply flags. */
class FirmwareUpgradeComponent::MidiInputHandler final : public juce::MidiInputCallback
{
public:
    /** The replies a unit gives, each kept as a flag until the sequence clears it. */
    enum class Reply
    {
        connected,
        erased,
        blockWritten,
        resetDone,
        error
    };

    /** The product is the owner's current product whenever it is needed. */
    explicit MidiInputHandler (UpgradeOwner& owner, const UpgradeEnvironment& environment = standardUpgradeEnvironment());
    ~MidiInputHandler() override;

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
    ProductId getProduct() const;

    /** Fails with the text to show the user. stopRequested, asked before each packet, ends the
        sequence between two packets with stoppedText; the unit is left in upgrade mode. */
    juce::Result flash (const std::function<bool()>& stopRequested = {});

    static constexpr const char* stoppedText = "Stopped between two packets";

    bool hasReply (Reply reply) const;

    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;
    void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double) override {}

    // The unit's side of a flash must fit these, counted from the packet's last byte.
    static constexpr int connectBudgetMs = 150 * 33;
    static constexpr int eraseBudgetMs = 150 * 33;
    static constexpr int blockBudgetMs = 300 * 33;
    static constexpr int resetBudgetMs = 150 * 33;

private:
    std::atomic<bool>& flagOf (Reply reply) { return replies[(size_t) reply]; }
    void clearReplies();
    bool waitForReply (Reply reply, int budgetMs);
    void reportProgress (int done);

    void send (const juce::MidiMessage& message);
    void sendPacket (const juce::uint8* bytes, int size);
    void sendCommand (UpgradeCommand command, juce::uint8 argument);

    UpgradeOwner& owner;
    const UpgradeEnvironment& environment;

    std::unique_ptr<keyloom::MidiInputPort> input;
    std::unique_ptr<keyloom::MidiOutputPort> output;

    juce::File firmwareFile;
    juce::MemoryBlock image;

    int messagesSincePause = 0;

    // One flag per Reply, in its order.
    std::array<std::atomic<bool>, 5> replies {};

    JUCE_DECLARE_NON_COPYABLE (MidiInputHandler)
};
} // namespace corvane
