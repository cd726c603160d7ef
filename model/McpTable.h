#pragma once

#include "ControlTypes.h"

#include <array>
#include <cstdint>

namespace keyloom
{

// One Mcp message as the transfer sends it.
struct McpEntry
{
    std::uint8_t typeNibble = 0; // 9 note, 0xB control change, 0xE pitch bend
    std::uint8_t status = 0; // typeNibble in the high nibble, channel - 1 in the low nibble
    std::uint8_t data1 = 0; // note or controller number, 0 for pitch bend
    std::uint8_t data2 = 0; // velocity or controller value

    constexpr int channel() const { return (status & 0x0F) + 1; }

    constexpr bool operator== (const McpEntry& other) const
    {
        return typeNibble == other.typeNibble && status == other.status && data1 == other.data1 && data2 == other.data2;
    }

    constexpr bool operator!= (const McpEntry& other) const { return ! operator== (other); }
};

// Indexed by slot 0..98; slot 0 exists and is never used.
constexpr int mcpSlotCount = 99;
using McpTable = std::array<McpEntry, mcpSlotCount>;

bool isMcpSlot (int slot);

// The entry at a slot, or null for a slot outside 0..98.
const McpEntry* entryAt (const McpTable& table, int slot);
McpEntry* entryAt (McpTable& table, int slot);

// The three Mcp modes start from this table, and every reset of an Mcp mode restores it.
const McpTable& factoryMcpTable();

// Which of the three tables (0 Mackie, 1 Logic, 2 UserMcp) a mode reads: ProTools and UserHui read
// the Mackie table. -1 for an invalid mode.
int mcpTableIndexOf (ControlMode mode);
constexpr int mcpTableCount = 3;

} // namespace keyloom
