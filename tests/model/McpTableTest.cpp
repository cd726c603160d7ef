/*
 * Pins the factory table of MIDI messages and the ways into it. A control id goes through slotOf
 * to a slot, and the slot holds the entry to send; entryAt is the bounds-checked access, and
 * mcpTableIndexOf picks the table that a mode reads. The tests compare whole entries, so a wrong
 * status or value byte fails as well as a wrong number.
 */
#include "ModelTestSupport.h"

namespace keyloom
{

namespace
{
    // The factory table's shorthand: note n, cc n, pitch c.
    McpEntry note (int n) { return { 9, 0x90, (std::uint8_t) n, 127 }; }
    McpEntry cc (int n) { return { 0xB, 0xB0, (std::uint8_t) n, 64 }; }
    // Channels count from 1, while the status byte counts from 0: channel 9 gives 0xE0 + 9 - 1 =
    // 0xE8.
    McpEntry pitch (int channel) { return { 0xE, (std::uint8_t) (0xE0 + channel - 1), 0, 0 }; }

    // Slots are not unique by content: 47 and 48 both hold note 100, and 79 and 80 both hold
    // controller 60.
    TEST (McpTable, FactoryEntriesAtBothEndsOfEveryRow)
    {
        const std::pair<int, McpEntry> cases[] = {
            { 0, note (0) },
            { 1, note (24) },
            { 8, note (31) },
            { 9, note (16) },
            { 16, note (23) },
            { 17, note (8) },
            { 24, note (15) },
            { 25, note (0) },
            { 32, note (7) },
            { 33, note (84) },
            { 34, note (74) },
            { 35, note (75) },
            { 36, note (0) },
            { 37, note (47) },
            { 38, note (46) },
            { 39, note (49) },
            { 40, note (48) },
            { 41, note (91) },
            { 42, note (92) },
            { 43, note (93) },
            { 44, note (94) },
            { 45, note (86) },
            { 46, note (95) },
            { 47, note (100) },
            { 48, note (100) },
            { 49, note (0) },
            { 53, note (0) },
            { 57, note (0) },
            { 58, note (32) },
            { 65, note (39) },
            { 66, note (101) },
            { 67, note (96) },
            { 70, note (99) },
            { 71, cc (16) },
            { 78, cc (23) },
            { 79, cc (60) },
            { 80, cc (60) },
            { 81, note (104) },
            { 89, note (112) },
            { 90, pitch (1) },
            { 94, pitch (5) },
            { 98, pitch (9) },
        };

        for (auto& [slot, expected] : cases)
            EXPECT_EQ (factoryMcpTable()[(size_t) slot], expected) << "slot " << slot;
    }

    // The notes the buttons send in the Mackie mode, as the list of controls gives them: reading each
    // through its slot checks the slot table and the factory table against each other.
    TEST (McpTable, MackieButtonsSendTheirDocumentedNotesThroughTheirSlots)
    {
        std::vector<std::pair<int, int>> idAndNote;

        // Six runs of eight cover ids 1 to 48; the section buttons below add 49 to 64.
        for (int i = 0; i < 8; ++i)
        {
            idAndNote.push_back ({ 1 + i, i }); // record arm
            idAndNote.push_back ({ 9 + i, 8 + i }); // solo
            idAndNote.push_back ({ 17 + i, 16 + i }); // mute
            idAndNote.push_back ({ 25 + i, 24 + i }); // select
            idAndNote.push_back ({ 33 + i, 32 + i }); // knob push
            idAndNote.push_back ({ 41 + i, 104 + i }); // fader touch
        }

        const std::pair<int, int> sectionButtons[] = {
            { 49, 0 },
            { 50, 75 },
            { 51, 74 },
            { 52, 84 },
            { 53, 112 },
            { 54, 48 },
            { 55, 49 },
            { 56, 46 },
            { 57, 47 },
            { 58, 91 },
            { 59, 92 },
            { 60, 94 },
            { 61, 93 },
            { 62, 95 },
            { 63, 86 },
            { 64, 101 },
        };

        idAndNote.insert (idAndNote.end(), std::begin (sectionButtons), std::end (sectionButtons));

        // Id and slot differ: id 25 must send note 24, which the test above finds at slot 1, while
        // slot 25 holds note 0.
        for (auto& [id, number] : idAndNote)
            EXPECT_EQ (factoryMcpTable()[(size_t) slotOf (id, 0)], note (number)) << "id " << id;
    }

    // The table has 99 slots, 0 to 98. Comparing addresses shows that entryAt points into the
    // table it was given and does not hand out a copy.
    TEST (McpTable, LookupsOutsideTheTable)
    {
        McpTable table {};
        EXPECT_EQ (entryAt (table, -1), nullptr);
        EXPECT_EQ (entryAt (table, 99), nullptr);
        EXPECT_EQ (entryAt (table, 98), &table[98]);
        EXPECT_EQ (entryAt (table, 0), &table[0]);
    }

    // Mackie, ProTools and UserHui share table 0, so a change to that table reaches all three. An
    // unknown mode gives -1, which must be checked before it is used as an index.
    TEST (McpTable, ModesReadTheirTable)
    {
        EXPECT_EQ (mcpTableIndexOf (ControlMode::Mackie), 0);
        EXPECT_EQ (mcpTableIndexOf (ControlMode::Logic), 1);
        EXPECT_EQ (mcpTableIndexOf (ControlMode::ProTools), 0);
        EXPECT_EQ (mcpTableIndexOf (ControlMode::UserMcp), 2);
        EXPECT_EQ (mcpTableIndexOf (ControlMode::UserHui), 0);
        EXPECT_EQ (mcpTableIndexOf (static_cast<ControlMode> (5)), -1);
    }
} // namespace

} // namespace keyloom
