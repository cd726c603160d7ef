#pragma once

#include "UnitProtocolHandler.h"
#include "UpgradeFault.h"

#include <optional>
#include <vector>

namespace keyloom
{
/** A unit's handler in firmware-upgrade mode. It assembles packets from nibble notes, checks their
    frame, checksum and sequence number, and answers each with one Note On on channel 16 whose note
    is the packet's command (velocity 0x7F for an error). Connect, then erase, then blocks in
    order; reset returns the unit to normal operation. A broken packet is refused and dropped. */
class UpgradeReceiver final : public UnitProtocolHandler
{
public:
    explicit UpgradeReceiver (std::vector<UpgradeFault> faults = {});

    void handle (const juce::MidiMessage& message, UnitContext& context) override;

private:
    static constexpr int noAnswer = -1;

    void addByte (juce::uint8 byte, UnitContext& context);
    void dropPacket (const juce::String& reason, UnitContext& context);
    void handleCommand (UnitContext& context);
    void handleBlock (UnitContext& context);

    /** Whether the step is to be done, and after how long it is answered (noAnswer: not at
        all); a fault for the step may take its place. */
    std::optional<int> begin (UpgradeFault::Step step, int code, UnitContext& context);

    /** Answers ok after delayMs, unless it is noAnswer. */
    void answer (int code, int delayMs, UnitContext& context);

    /** Refuses the packet and answers with an error. */
    void refuse (int code, const juce::String& reason, UnitContext& context);

    std::optional<UpgradeFault> faultFor (UpgradeFault::Step step);

    const std::vector<UpgradeFault> faults;
    std::vector<bool> shown; // one per fault

    std::vector<juce::uint8> packet;
    size_t expectedSize = 0; // 0 until the command byte arrives
    bool resyncing = false; // after a broken frame, until the next packet starts
    bool connected = false;
    bool erased = false;
    int blocksWritten = 0;
};
} // namespace keyloom
