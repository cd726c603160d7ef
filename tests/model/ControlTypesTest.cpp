/*
 * Checks the functions that turn modes, kinds, message types and control ids into texts, nibbles,
 * slots and indexes, and some of them back again. The expected results are written out here as
 * tables or simple runs, so a changed mapping has to be changed in both places. The jog layer and
 * direction are passed in as arguments. Unknown input is answered in different ways: a text falls
 * back to a default value, an enumeration value outside its range gives an empty text, and a jog
 * place that does not exist gives -1 or no value.
 */
#include "ControlTypes.h"

#include <gtest/gtest.h>

#include <set>

namespace keyloom
{

namespace
{
    struct ModeCase
    {
        ControlMode mode;
        const char* text;
        const char* displayName;
        ControlProtocol protocol;
        bool user;
    };

    // "User Define" stands for two modes, so a display name cannot be turned back into a mode. The
    // texts are distinct, and controlModeFromText reads those.
    const ModeCase modeCases[] = {
        { ControlMode::Mackie, "mackie", "Mackie", ControlProtocol::Mcp, false },
        { ControlMode::Logic, "logic", "Logic Pro", ControlProtocol::Mcp, false },
        { ControlMode::ProTools, "pro-tools", "Pro Tools", ControlProtocol::Hui, false },
        { ControlMode::UserMcp, "usrdef-mcp", "User Define", ControlProtocol::Mcp, true },
        { ControlMode::UserHui, "usrdef-hui", "User Define", ControlProtocol::Hui, true },
    };

    TEST (ControlTypes, ModesRoundTripThroughTheirTexts)
    {
        for (auto& c : modeCases)
        {
            SCOPED_TRACE (c.text);
            EXPECT_EQ (toText (c.mode), c.text);
            EXPECT_EQ (displayName (c.mode), c.displayName);
            EXPECT_EQ (controlModeFromText (c.text), c.mode);
            EXPECT_EQ (protocolOf (c.mode), c.protocol);
            EXPECT_EQ (isHuiMode (c.mode), c.protocol == ControlProtocol::Hui);
            EXPECT_EQ (isMcpMode (c.mode), c.protocol == ControlProtocol::Mcp);
            EXPECT_EQ (isUserMode (c.mode), c.user);
        }
    }

    // White space around the text is dropped, but case counts and a display name such as "Pro
    // Tools" is not accepted. Unknown and empty texts become Mackie.
    TEST (ControlTypes, ModeTextsAreTrimmedThenComparedExactly)
    {
        const std::pair<const char*, ControlMode> cases[] = {
            { "  logic\t", ControlMode::Logic },
            { "\nusrdef-hui ", ControlMode::UserHui },
            { "LOGIC", ControlMode::Mackie },
            { "Pro Tools", ControlMode::Mackie },
            { "usrdef", ControlMode::Mackie },
            { "", ControlMode::Mackie },
        };

        for (auto& [text, mode] : cases)
            EXPECT_EQ (controlModeFromText (text), mode) << '"' << text << '"';
    }

    TEST (ControlTypes, OutOfRangeEnumerationsHaveNoText)
    {
        // Modes and kinds both have the values 0 to 4, so 5 is the first one past the end.
        for (auto value : { -1, 5, 100 })
        {
            EXPECT_EQ (toText (static_cast<ControlMode> (value)), "");
            EXPECT_EQ (displayName (static_cast<ControlMode> (value)), "");
            EXPECT_FALSE (isValid (static_cast<ControlMode> (value)));
            EXPECT_EQ (toText (static_cast<ControlKind> (value)), "");
            EXPECT_FALSE (isValid (static_cast<ControlKind> (value)));
        }

        // There are four message types, so 4 is already outside.
        EXPECT_EQ (toText (static_cast<MessageType> (4)), "");
    }

    TEST (ControlTypes, KindsAndMessageTypesRoundTripAndFallBack)
    {
        const std::pair<ControlKind, const char*> kinds[] = {
            { ControlKind::Button, "button" },
            { ControlKind::Knob, "knob" },
            { ControlKind::JogWheel, "jog-wheel" },
            { ControlKind::Fader, "fader" },
            { ControlKind::MasterFader, "master-fader" },
        };

        for (auto& [kind, text] : kinds)
        {
            EXPECT_EQ (toText (kind), text);
            EXPECT_EQ (controlKindFromText (text), kind);
        }

        // Kinds are not trimmed, unlike modes: " knob" is unknown and therefore becomes a button.
        for (auto* unknown : { "Knob", " knob", "jog", "" })
            EXPECT_EQ (controlKindFromText (unknown), ControlKind::Button) << unknown;

        const std::pair<MessageType, const char*> types[] = {
            { MessageType::Note, "note" },
            { MessageType::Cc, "cc" },
            { MessageType::Pitch, "pitch" },
            { MessageType::Null, "null" },
        };

        for (auto& [type, text] : types)
        {
            EXPECT_EQ (toText (type), text);
            EXPECT_EQ (messageTypeFromText (text), type);
        }

        // Message types are not trimmed either, and they fall back to a note.
        for (auto* unknown : { "CC", " cc", "sysex", "" })
            EXPECT_EQ (messageTypeFromText (unknown), MessageType::Note) << unknown;
    }

    TEST (ControlTypes, StatusNibblesAndTheirTexts)
    {
        EXPECT_EQ (statusNibbleOf (MessageType::Note), 9);
        EXPECT_EQ (statusNibbleOf (MessageType::Cc), 0xB);
        EXPECT_EQ (statusNibbleOf (MessageType::Pitch), 0xE);
        EXPECT_EQ (statusNibbleOf (MessageType::Null), 0);

        // Nibble 0 gives an empty text here, although messageTypeOfNibble turns 0 into
        // MessageType::Null, whose own text is "null".
        const std::pair<int, const char*> texts[] = { { 9, "note" }, { 0xB, "cc" }, { 0xE, "pitch" }, { 0, "" }, { 8, "" }, { 0xA, "" }, { 0xF, "" }, { -1, "" } };

        for (auto& [nibble, text] : texts)
            EXPECT_EQ (statusNibbleText (nibble), text) << nibble;

        EXPECT_EQ (messageTypeOfNibble (0), MessageType::Null);
        EXPECT_EQ (messageTypeOfNibble (11), MessageType::Cc);
        // Nothing is returned instead of a default, so a caller can tell an unknown nibble from a
        // real type. 0x90 is a whole status byte and not a nibble.
        EXPECT_FALSE (messageTypeOfNibble (10).has_value());
        EXPECT_FALSE (messageTypeOfNibble (0x90).has_value());
    }

    // Both ends of each run are listed because the ids of one kind need not be adjacent: buttons
    // come back at 75 and 76 and again from 86 to 89.
    TEST (ControlTypes, KindOfIdAtEveryBoundary)
    {
        const std::pair<int, ControlKind> cases[] = {
            { 1, ControlKind::Button },
            { 64, ControlKind::Button },
            { 65, ControlKind::Knob },
            { 72, ControlKind::Knob },
            { 73, ControlKind::JogWheel },
            { 74, ControlKind::JogWheel },
            { 75, ControlKind::Button },
            { 76, ControlKind::Button },
            { 77, ControlKind::Fader },
            { 84, ControlKind::Fader },
            { 85, ControlKind::MasterFader },
            { 86, ControlKind::Button },
            { 89, ControlKind::Button },
        };

        for (auto& [id, kind] : cases)
            EXPECT_EQ (kindOfId (id), kind) << "id " << id;
    }

    // The jog wheel's halves and learn find a jog id's layer and direction here.
    TEST (ControlTypes, JogPlaceOfEveryJogIdAndOfTheIdsAroundThem)
    {
        const struct
        {
            int id;
            std::optional<JogPlace> place;
        } cases[] = {
            { 73, JogPlace { 0, 0 } },
            { 74, JogPlace { 0, 1 } },
            { 86, JogPlace { 1, 0 } },
            { 87, JogPlace { 1, 1 } },
            { 88, JogPlace { 2, 0 } },
            { 89, JogPlace { 2, 1 } },
            { 0, std::nullopt },
            { 72, std::nullopt },
            { 75, std::nullopt },
            { 76, std::nullopt },
            { 85, std::nullopt },
            { 90, std::nullopt },
        };

        for (const auto& c : cases)
        {
            const auto place = jogPlaceOf (c.id);
            // Has to end the test on a difference, because the lines below read both places and an
            // empty optional must not be dereferenced.
            ASSERT_EQ (place.has_value(), c.place.has_value()) << "id " << c.id;

            if (place.has_value())
            {
                EXPECT_EQ (place->layer, c.place->layer) << "id " << c.id;
                EXPECT_EQ (place->direction, c.place->direction) << "id " << c.id;
            }
        }
    }

    //==============================================================================
    // Slots of ids 0..89 in jog layer 0, from the slot table.
    // clang-format off
constexpr int slotsInLayer0[90] = {
    1, // 0
    25, 26, 27, 28, 29, 30, 31, 32, // 1..8
    17, 18, 19, 20, 21, 22, 23, 24, // 9..16
    9, 10, 11, 12, 13, 14, 15, 16, // 17..24
    1, 2, 3, 4, 5, 6, 7, 8, // 25..32
    58, 59, 60, 61, 62, 63, 64, 65, // 33..40
    81, 82, 83, 84, 85, 86, 87, 88, // 41..48
    36, 35, 34, 33, 89, // 49..53
    40, 39, 38, 37, // 54..57
    41, 42, 44, 43, 46, 45, // 58..63
    66, // 64
    71, 72, 73, 74, 75, 76, 77, 78, // 65..72
    80, 79, // 73, 74
    47, 48, // 75, 76
    90, 91, 92, 93, 94, 95, 96, 97, 98, // 77..85
    69, 70, 67, 68, // 86..89
};
    // clang-format on

    int expectedSlot (int id, int layer)
    {
        // The row is the layer and the column is the id less 73, so id 74 in layer 2 gives 68.
        const int jogSlots[3][2] = { { 80, 79 }, { 69, 70 }, { 67, 68 } };

        if (id == 73 || id == 74)
            return jogSlots[layer][id - 73];

        return slotsInLayer0[id];
    }

    TEST (ControlTypes, SlotOfEveryIdInEveryJogLayer)
    {
        for (int layer = 0; layer < 3; ++layer)
        {
            // A set keeps one copy of a slot that two ids reach. In layer 1 ids 73 and 74 take
            // slots 69 and 70, which ids 86 and 87 have as well, so 89 ids give 87 slots.
            std::set<int> used;

            for (int id = 0; id <= 89; ++id)
            {
                auto slot = slotOf (id, layer);
                EXPECT_EQ (slot, expectedSlot (id, layer)) << "id " << id << ", layer " << layer;

                // Id 0 is compared with the table but not counted, because its slot 1 belongs to
                // id 25.
                if (id > 0)
                {
                    EXPECT_TRUE (slot >= 1 && slot <= 98) << "id " << id;
                    // Nine slots are free, which leaves 98 - 9 = 89 for the 89 controls.
                    EXPECT_FALSE (slot >= 49 && slot <= 57) << "id " << id << " reaches the free slot " << slot;
                    used.insert (slot);
                }
            }

            // In layer 0 every control has a slot of its own and every slot but 49..57 has a control;
            // in the other layers the jog wheel shares the slots of that layer's substitute ids.
            EXPECT_EQ (used.size(), layer == 0 ? 89u : 87u) << "layer " << layer;
        }
    }

    // slotOf hands an id such as 90 or -4 back unchanged, as if it were a slot, so a caller has to
    // check the id first. A jog id in a layer that does not exist gives -1.
    TEST (ControlTypes, SlotOfIdsOutsideTheSurface)
    {
        EXPECT_EQ (slotOf (90, 0), 90);
        EXPECT_EQ (slotOf (-4, 0), -4);
        EXPECT_EQ (slotOf (73, 3), -1);
        EXPECT_EQ (slotOf (74, -1), -1);
    }

    // Kind indexes from the kindIndex rules: rows of ids whose index steps by one (or down by one).
    struct IndexRun
    {
        // firstIndex belongs to firstId, and each further id adds step, which may be negative.
        int firstId, lastId, firstIndex, step;
    };

    constexpr IndexRun indexRuns[] = {
        { 1, 64, 0, 1 }, // buttons: id - 1
        { 65, 72, 0, 1 }, // knobs
        { 75, 76, 46, 1 }, // jog-layer toggles: id - 29
        { 77, 84, 0, 1 }, // faders
        { 85, 85, 0, 0 }, // master fader
        { 86, 89, 69, -1 }, // jog substitutes: 155 - id
    };

    TEST (ControlTypes, KindIndexOfEveryIdInEveryJogPosition)
    {
        for (int layer = 0; layer < 3; ++layer)
        {
            for (int direction = 0; direction < 2; ++direction)
            {
                // These ids give the same index in every jog position. For id 88 the last run
                // gives 69 - 1 * (88 - 86) = 67, which is 155 - 88.
                for (auto& run : indexRuns)
                    for (int id = run.firstId; id <= run.lastId; ++id)
                        EXPECT_EQ (kindIndex (id, layer, direction), run.firstIndex + run.step * (id - run.firstId)) << "id " << id;

                // In layer 0 both directions give index 0. Layer 1 gives 2 or 3 and layer 2 gives
                // 4 or 5.
                auto jogIndex = layer == 0 ? 0 : (layer == 1 ? 2 : 4) + direction;
                // Both jog ids give the same index: the direction passed in decides, not which of
                // the two ids is asked for.
                EXPECT_EQ (kindIndex (73, layer, direction), jogIndex) << "layer " << layer << ", direction " << direction;
                EXPECT_EQ (kindIndex (74, layer, direction), jogIndex) << "layer " << layer << ", direction " << direction;
            }
        }
    }

    // Unlike slotOf, kindIndex answers -1 for ids 0 and 90. A jog id also needs a layer from 0 to
    // 2 and a direction of 0 or 1.
    TEST (ControlTypes, KindIndexOutsideTheSurfaceIsMinusOne)
    {
        EXPECT_EQ (kindIndex (0, 0, 0), -1);
        EXPECT_EQ (kindIndex (90, 0, 0), -1);
        EXPECT_EQ (kindIndex (73, 3, 0), -1);
        EXPECT_EQ (kindIndex (74, 1, 2), -1);
    }
} // namespace

} // namespace keyloom
