#pragma once

#include <array>
#include <juce_core/juce_core.h>

namespace keyloom
{
/** A complete mapping as a unit received it: the header fields and the records in slot order. */
struct ReceivedMapping
{
    static constexpr int recordCount = 98;
    static constexpr int recordSize = 6;

    using Record = std::array<juce::uint8, recordSize>;

    /** (P1 << 7) | P2 of the header: 156 Vantor, 161 Surel. */
    int product = 0;

    /** PR of the header: 0 Mcp, 1 Hui. */
    int protocol = 0;

    /** MD of the header: 1 Mackie, 2 Logic, 3 Pro Tools, 4 User Define. */
    int mode = 0;

    /** Slot s (1..98) is records[s - 1]. */
    std::array<Record, recordCount> records {};

    /** The record of a slot 1..98. */
    const Record& recordOfSlot (int slot) const;

    bool operator== (const ReceivedMapping& other) const;
    bool operator!= (const ReceivedMapping& other) const { return ! operator== (other); }
};

/** The header fields, one per line with their meaning, then one row per slot: the slot number and
    the record's six bytes in hex. */
juce::String formatMappingTable (const ReceivedMapping& mapping);
} // namespace keyloom
