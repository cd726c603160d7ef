/*
 * Holds the factory Mcp messages and the lookups by slot and by mode. The table is unfolded at
 * compile time from a short list of runs, each giving consecutive slots evenly spaced numbers. The
 * factory table is constant; the tables that get edited belong to the caller, and entryAt gives
 * access to their entries.
 */
#include "McpTable.h"

namespace keyloom
{

namespace
{
    // Slots firstSlot..lastSlot hold the numbers first, first + step, ... A note has velocity 127, a
    // control change the value 64; for pitch bend the number is the channel and both data bytes are 0.
    struct FactoryRun
    {
        int firstSlot, lastSlot;
        MessageType type;
        int first, step;
    };

    // The runs cover slots 0..98 without gap or overlap. A step of 0 repeats one number over the
    // run, as for slots 79 and 80, which both get controller 60.
    constexpr FactoryRun factoryRuns[] = {
        { 0, 0, MessageType::Note, 0, 0 },
        { 1, 8, MessageType::Note, 24, 1 },
        { 9, 16, MessageType::Note, 16, 1 },
        { 17, 24, MessageType::Note, 8, 1 },
        { 25, 32, MessageType::Note, 0, 1 },
        { 33, 33, MessageType::Note, 84, 0 },
        { 34, 34, MessageType::Note, 74, 0 },
        { 35, 35, MessageType::Note, 75, 0 },
        { 36, 36, MessageType::Note, 0, 0 },
        { 37, 37, MessageType::Note, 47, 0 },
        { 38, 38, MessageType::Note, 46, 0 },
        { 39, 39, MessageType::Note, 49, 0 },
        { 40, 40, MessageType::Note, 48, 0 },
        { 41, 44, MessageType::Note, 91, 1 },
        { 45, 45, MessageType::Note, 86, 0 },
        { 46, 46, MessageType::Note, 95, 0 },
        { 47, 48, MessageType::Note, 100, 0 },
        { 49, 57, MessageType::Note, 0, 0 },
        { 58, 65, MessageType::Note, 32, 1 },
        { 66, 66, MessageType::Note, 101, 0 },
        { 67, 70, MessageType::Note, 96, 1 },
        { 71, 78, MessageType::Cc, 16, 1 },
        { 79, 80, MessageType::Cc, 60, 0 },
        { 81, 89, MessageType::Note, 104, 1 },
        { 90, 98, MessageType::Pitch, 1, 1 },
    };

    // The number of a pitch bend is its channel, counted from 1, so slot 98 with number 9 gets
    // status 0xE8. Null shares the note entry.
    constexpr McpEntry makeEntry (MessageType type, int number)
    {
        switch (type)
        {
            case MessageType::Cc:
                return { 0xB, 0xB0, (std::uint8_t) number, 64 };
            case MessageType::Pitch:
                return { 0xE, (std::uint8_t) (0xE0 + number - 1), 0, 0 };
            case MessageType::Note:
            case MessageType::Null:
                break;
        }

        return { 9, 0x90, (std::uint8_t) number, 127 };
    }

    // Slot 43 lies in the run 41..44, so it gets note 91 + 1 * (43 - 41) = 93. As this runs at
    // compile time, a run reaching past slot 98 would stop the build.
    constexpr McpTable makeFactoryTable()
    {
        McpTable table {};

        for (auto& run : factoryRuns)
            for (int slot = run.firstSlot; slot <= run.lastSlot; ++slot)
                table[(size_t) slot] = makeEntry (run.type, run.first + run.step * (slot - run.firstSlot));

        return table;
    }

    constexpr McpTable factoryTable = makeFactoryTable();

    // Indexed by ControlMode.
    constexpr int tableIndexOfMode[controlModeCount] = { 0, 1, 0, 2, 0 };
} // namespace

bool isMcpSlot (int slot) { return slot >= 0 && slot < mcpSlotCount; }

// The pointer leads into the caller's table and is valid only as long as that table.
const McpEntry* entryAt (const McpTable& table, int slot) { return isMcpSlot (slot) ? &table[(size_t) slot] : nullptr; }
McpEntry* entryAt (McpTable& table, int slot) { return isMcpSlot (slot) ? &table[(size_t) slot] : nullptr; }

const McpTable& factoryMcpTable() { return factoryTable; }

int mcpTableIndexOf (ControlMode mode)
{
    auto index = static_cast<int> (mode);
    return index >= 0 && index < controlModeCount ? tableIndexOfMode[index] : -1;
}

} // namespace keyloom
