/*
 * Pins the lookup chain from a control to its two-byte Hui pair, and the editable tables that
 * start out with pairs from the same lists. A control id becomes an index through huiButtonIndex
 * or huiIndex, pairIndex turns that index into a position in the list of one kind, and huiPair
 * reads the pair there. UserHuiTables skips the chain: userHuiPairIndex leads straight to an entry
 * in the table of the control's kind. Expected values are literal numbers, so a change to a list
 * or table has to be repeated here.
 */
#include "ModelTestSupport.h"

#include "HuiVocabulary.h"
#include "UserHuiTables.h"

namespace keyloom
{

namespace
{
    // An expected row of huiPair and huiPairName. The name may be empty for a pair that exists, so
    // an empty name does not mean that the lookup missed.
    struct PairCase
    {
        ControlKind kind;
        int position;
        HuiPair pair;
        const char* name;
    };

    TEST (HuiVocabulary, PairsAndNamesOfEveryKind)
    {
        // Position 0 of the buttons is a real pair, { 29, 71 }, without a name, while a position
        // or kind outside the lists gives { 0, 0 }. Positions do not follow the byte values
        // either: { 24, 68 } at 64 comes before { 0, 68 } at 65, so the order of the list is what
        // counts.
        const PairCase cases[] = {
            { ControlKind::Button, 0, { 29, 71 }, "" },
            { ControlKind::Button, 1, { 0, 64 }, "TOU.1" },
            { ControlKind::Button, 8, { 7, 64 }, "TOU.8" },
            { ControlKind::Button, 15, { 20, 64 }, "Enter" },
            { ControlKind::Button, 23, { 28, 65 }, "PlugAsgn" },
            { ControlKind::Button, 24, { 0, 66 }, "MUTE1" },
            { ControlKind::Button, 31, { 7, 66 }, "MUTE8" },
            { ControlKind::Button, 40, { 24, 66 }, "?Read" },
            { ControlKind::Button, 48, { 7, 67 }, "SOLO8" },
            { ControlKind::Button, 54, { 13, 67 }, "Left" },
            { ControlKind::Button, 58, { 24, 67 }, "?Off" },
            { ControlKind::Button, 64, { 24, 68 }, "?Write" },
            { ControlKind::Button, 65, { 0, 68 }, "MON.1" },
            { ControlKind::Button, 77, { 24, 69 }, "?Touch" },
            { ControlKind::Button, 78, { 0, 65 }, "SEL1" },
            { ControlKind::Button, 85, { 7, 65 }, "SEL8" },
            { ControlKind::Button, 87, { 28, 70 }, "Bypass" },
            { ControlKind::Button, 88, { 0, 71 }, "REC1" },
            { ControlKind::Button, 95, { 7, 71 }, "REC8" },
            { ControlKind::Button, 100, { 28, 71 }, "Compare" },
            { ControlKind::Knob, 0, { 64, 0 }, "PAN.1" },
            { ControlKind::Knob, 7, { 64, 7 }, "PAN.8" },
            { ControlKind::JogWheel, 0, { 13, 0 }, "Tape Back" },
            { ControlKind::JogWheel, 1, { 13, 64 }, "Tape Fwd" },
            { ControlKind::Fader, 0, { 32, 0 }, "VOL.1" },
            { ControlKind::Fader, 8, { 32, 8 }, "VOL.M" },
            { ControlKind::Fader, 9, { 64, 0 }, "PAN.1" },
            { ControlKind::Fader, 17, { 64, 8 }, "" },
            { ControlKind::MasterFader, 8, { 32, 8 }, "VOL.M" },
            // outside the lists
            { ControlKind::Button, 101, { 0, 0 }, "" },
            { ControlKind::Knob, -1, { 0, 0 }, "" },
            { ControlKind::JogWheel, 2, { 0, 0 }, "" },
            { static_cast<ControlKind> (5), 0, { 0, 0 }, "" },
        };

        for (auto& c : cases)
        {
            SCOPED_TRACE ("kind " + std::to_string ((int) c.kind) + ", position " + std::to_string (c.position));
            EXPECT_EQ (huiPair (c.kind, c.position), c.pair);
            EXPECT_EQ (huiPairName (c.kind, c.position), c.name);
        }

        EXPECT_EQ (huiPairCount (ControlKind::Button), 101);
        EXPECT_EQ (huiPairCount (ControlKind::Knob), 8);
        EXPECT_EQ (huiPairCount (ControlKind::JogWheel), 2);
        // The fader list has first byte 32 at positions 0 to 8 and first byte 64 at 9 to 17. The
        // master fader reads the same list, which is why both counts are 18 and VOL.M is position
        // 8 for either kind.
        EXPECT_EQ (huiPairCount (ControlKind::Fader), 18);
        EXPECT_EQ (huiPairCount (ControlKind::MasterFader), 18);
        EXPECT_EQ (huiPairCount (static_cast<ControlKind> (-1)), 0);
    }

    // The reverse of huiPair, with -1 when the kind's list has no match.
    TEST (HuiVocabulary, PairPositionComparesOnlyTheSecondByteForKnobs)
    {
        // Knob pairs share the first byte 64, so { 0, 3 } still finds knob 3; { 64, 9 } fails
        // because the second bytes end at 7.
        EXPECT_EQ (huiPairPosition (ControlKind::Knob, { 0, 3 }), 3);
        EXPECT_EQ (huiPairPosition (ControlKind::Knob, { 64, 9 }), -1);
        // Here both bytes must match, since second byte 3 occurs twice: { 32, 3 } is position 3
        // and { 64, 3 } is 9 + 3 = 12. Buttons need both as well: second byte 71 is found at 0 and
        // at 88.
        EXPECT_EQ (huiPairPosition (ControlKind::Fader, { 64, 3 }), 12);
        EXPECT_EQ (huiPairPosition (ControlKind::Fader, { 0, 3 }), -1);
        EXPECT_EQ (huiPairPosition (ControlKind::MasterFader, { 32, 8 }), 8);
        EXPECT_EQ (huiPairPosition (ControlKind::Button, { 29, 71 }), 0);
        EXPECT_EQ (huiPairPosition (ControlKind::Button, { 0, 71 }), 88);
        EXPECT_EQ (huiPairPosition (ControlKind::JogWheel, { 13, 1 }), -1);
    }

    // The result is a position within one kind's list, so equal results can mean different pairs:
    // index 35 gives 0 for the button { 29, 71 }, index 70 gives 0 for the first knob. Indexes run
    // from 0 to 101, and anything outside gives -1.
    TEST (HuiVocabulary, PairIndexTable)
    {
        const std::pair<int, int> cases[] = {
            { 0, 78 },
            { 7, 85 },
            { 8, 24 },
            { 15, 31 },
            { 16, 41 },
            { 23, 48 },
            { 24, 88 },
            { 31, 95 },
            { 32, 10 },
            { 33, 40 },
            { 34, 64 },
            { 35, 0 },
            { 39, 11 },
            { 40, 21 },
            { 45, 76 },
            { 46, 37 },
            { 47, 37 },
            { 48, 0 },
            { 56, 0 },
            { 57, 65 },
            { 64, 72 },
            { 65, 75 },
            { 66, 61 },
            { 67, 14 },
            { 68, 20 },
            { 69, 54 },
            { 70, 0 },
            { 77, 7 },
            { 78, 1 },
            { 79, 0 },
            { 80, 1 },
            { 87, 8 },
            { 88, 0 },
            { 89, 0 },
            { 90, 1 },
            { 97, 8 },
            { 98, 0 },
            { 101, 0 },
            { -1, -1 },
            { 102, -1 },
        };

        for (auto& [index, expected] : cases)
            EXPECT_EQ (pairIndex (index), expected) << "index " << index;
    }

    // The first step of the chain for buttons. Id 1 gives 24, pairIndex (24) gives 88, and button
    // position 88 is { 0, 71 }, REC1. Id 0 is accepted and gives 0, unlike in userHuiPairIndex,
    // where it gives -1.
    TEST (HuiVocabulary, HuiButtonIndexTable)
    {
        const std::pair<int, int> cases[] = {
            { 0, 0 },
            { 1, 24 },
            { 8, 31 },
            { 9, 16 },
            { 16, 23 },
            { 17, 8 },
            { 24, 15 },
            { 25, 0 },
            { 32, 7 },
            { 33, 57 },
            { 40, 64 },
            { 41, 32 },
            { 53, 44 },
            { 65, 56 },
            { 66, 65 },
            { 68, 67 },
            { 69, 74 },
            { 70, 75 },
            { 71, 70 },
            { 72, 71 },
            { 73, 79 },
            { 74, 78 },
            { 75, 68 },
            { 76, 69 },
            { 77, 76 },
            { 78, 77 },
            { 79, 72 },
            { 80, 73 },
            { 81, 80 },
            { 85, 84 },
            { 86, 69 },
            { 87, 68 },
            { 88, 67 },
            { 89, 66 },
            { -1, -1 },
            { 90, -1 },
        };

        for (auto& [id, expected] : cases)
            EXPECT_EQ (huiButtonIndex (id), expected) << "id " << id;
    }

    // The same id can lead elsewhere in another mode or layer: jog id 73 gives 79 in UserHui but
    // 68 in ProTools on layer 1. The jog indexes run backwards, 79 for id 73 and 78 for id 74, and
    // pairIndex turns them round again: 79 becomes position 0, Tape Back, and 78 becomes position
    // 1, Tape Fwd.
    TEST (HuiVocabulary, HuiIndexByModeAndKind)
    {
        struct Case
        {
            ControlMode mode;
            ControlKind kind;
            int id, layer, expected;
        };

        const Case cases[] = {
            { ControlMode::UserHui, ControlKind::Button, 1, 0, 24 },
            { ControlMode::UserHui, ControlKind::JogWheel, 73, 0, 79 },
            { ControlMode::UserHui, ControlKind::JogWheel, 74, 2, 78 },
            { ControlMode::UserHui, ControlKind::Knob, 65, 0, 70 },
            { ControlMode::UserHui, ControlKind::Fader, 77, 0, 89 },
            { ControlMode::UserHui, ControlKind::MasterFader, 85, 0, 97 },
            { ControlMode::Mackie, ControlKind::Button, 1, 0, 24 },
            { ControlMode::ProTools, ControlKind::Button, 41, 0, 80 },
            { ControlMode::ProTools, ControlKind::JogWheel, 73, 1, 68 },
            { ControlMode::Logic, ControlKind::JogWheel, 74, 0, 78 },
        };

        for (auto& c : cases)
            EXPECT_EQ (huiIndex (c.mode, c.kind, c.id, c.layer), c.expected) << "id " << c.id;
    }

    //==============================================================================
    TEST (UserHuiTables, FactoryContent)
    {
        UserHuiTables tables;

        // The user tables are shorter than the vocabulary: 70 button pairs instead of 101, and 9
        // faders instead of 18, without the pairs that start with 64.
        EXPECT_EQ (tables.pairCount (ControlKind::Button), 70);
        EXPECT_EQ (tables.pairCount (ControlKind::Knob), 8);
        EXPECT_EQ (tables.pairCount (ControlKind::JogWheel), 2);
        EXPECT_EQ (tables.pairCount (ControlKind::Fader), 9);
        EXPECT_EQ (tables.pairCount (ControlKind::MasterFader), 9);

        // Button pair m is the vocabulary pair pairIndex[m].
        const std::pair<int, HuiPair> buttons[] = {
            { 0, { 0, 65 } }, // SEL1
            { 8, { 0, 66 } }, // MUTE1
            { 24, { 0, 71 } }, // REC1
            { 32, { 9, 64 } }, // Mixer
            { 35, { 29, 71 } }, // position 0
            { 48, { 29, 71 } },
            { 57, { 0, 68 } }, // MON.1
            { 66, { 13, 68 } }, // Down
            { 69, { 13, 67 } }, // Left
        };

        for (auto& [m, pair] : buttons)
            EXPECT_EQ (tables.pairAt (ControlKind::Button, m), pair) << "button pair " << m;

        for (int n = 0; n < 8; ++n)
            EXPECT_EQ (tables.pairAt (ControlKind::Knob, n), (HuiPair { 64, (std::uint8_t) n }));

        EXPECT_EQ (tables.pairAt (ControlKind::JogWheel, 0), (HuiPair { 13, 0 }));
        EXPECT_EQ (tables.pairAt (ControlKind::JogWheel, 1), (HuiPair { 13, 64 }));

        for (int n = 0; n < 9; ++n)
            EXPECT_EQ (tables.pairAt (ControlKind::Fader, n), (HuiPair { 32, (std::uint8_t) n }));

        // One past the end yields a default pair, so a wrong index shows up as a wrong value and
        // not as a failed call.
        EXPECT_EQ (tables.pairAt (ControlKind::Button, 70), HuiPair {});
        EXPECT_EQ (tables.pairAt (ControlKind::Fader, 9), HuiPair {});
    }

    // An index means something only together with kindOfId: ids 1 to 89 must each land inside the
    // table of their own kind. Ids 75 and 86 to 89 use button entries, so some controls share a
    // pair, as 76 and 86 do with entry 69.
    TEST (UserHuiTables, EveryControlNamesAPairInsideItsKindsTable)
    {
        struct Case
        {
            int id;
            int index;
        };

        const Case cases[] = {
            { 1, 24 },
            { 32, 7 },
            { 33, 57 },
            { 41, 32 },
            { 64, 55 },
            { 75, 68 },
            { 76, 69 },
            { 86, 69 },
            { 89, 66 },
            { 65, 0 },
            { 72, 7 }, // knobs, not their Hui indexes 70..77
            { 73, 0 },
            { 74, 1 }, // jog, not 79 and 78
            { 77, 0 },
            { 84, 7 },
            { 85, 8 }, // faders and master, not 89..97
            { 0, -1 },
            { 90, -1 },
            { -5, -1 },
        };

        for (auto& c : cases)
            EXPECT_EQ (userHuiPairIndex (c.id), c.index) << "id " << c.id;

        UserHuiTables tables;

        for (int id = 1; id <= 89; ++id)
        {
            auto index = userHuiPairIndex (id);
            EXPECT_GE (index, 0) << "id " << id;
            EXPECT_LT (index, tables.pairCount (kindOfId (id))) << "id " << id;
        }
    }

    // Counts the pairs of all four tables that differ.
    int differingPairs (const UserHuiTables& a, const UserHuiTables& b)
    {
        int count = 0;

        for (auto kind : { ControlKind::Button, ControlKind::Knob, ControlKind::JogWheel, ControlKind::Fader })
            for (int i = 0; i < a.pairCount (kind); ++i)
                count += a.pairAt (kind, i) != b.pairAt (kind, i) ? 1 : 0;

        return count;
    }

    // 127 is the highest byte accepted and must differ from the factory byte, or the count of
    // differing pairs would be 0.
    TEST (UserHuiTables, WritingAControlsByteChangesOnlyItsOwnPair)
    {
        for (int id = 1; id <= 89; ++id)
        {
            for (int which : { 1, 2 })
            {
                // A fresh table for each write keeps earlier writes out of the count.
                UserHuiTables tables;
                const UserHuiTables factory;

                ASSERT_TRUE (tables.setPairByte (id, which, 127)) << "id " << id;

                auto pair = tables.pairOf (id);
                EXPECT_EQ (which == 1 ? pair.first : pair.second, 127) << "id " << id;
                EXPECT_EQ (differingPairs (tables, factory), 1) << "id " << id << ", byte " << which;
                EXPECT_EQ (pair, tables.pairAt (kindOfId (id), userHuiPairIndex (id)));
            }
        }
    }

    // Valid input is id 1 to 89, byte number 1 or 2, and value 0 to 127. Each call breaks one of
    // these limits and leaves the others intact.
    TEST (UserHuiTables, RefusedWritesChangeNothing)
    {
        UserHuiTables tables;
        const UserHuiTables factory;

        EXPECT_FALSE (tables.setPairByte (0, 1, 5));
        EXPECT_FALSE (tables.setPairByte (90, 1, 5));
        EXPECT_FALSE (tables.setPairByte (65, 3, 5));
        EXPECT_FALSE (tables.setPairByte (65, 0, 5));
        EXPECT_FALSE (tables.setPairByte (65, 1, 128));
        EXPECT_FALSE (tables.setPairByte (65, 2, -1));
        EXPECT_TRUE (tables == factory);

        EXPECT_EQ (tables.pairOf (0), HuiPair {});
    }

    TEST (UserHuiTables, ResetRestoresTheFactoryContent)
    {
        UserHuiTables tables;
        const UserHuiTables factory;

        // One write each to the button, jog and fader tables. The results go unchecked here; the
        // inequality below makes sure that at least one write took effect before the reset.
        tables.setPairByte (1, 1, 100);
        tables.setPairByte (74, 2, 1);
        tables.setPairByte (85, 1, 2);
        ASSERT_TRUE (tables != factory);

        tables.reset();
        EXPECT_TRUE (tables == factory);
    }
} // namespace

} // namespace keyloom
