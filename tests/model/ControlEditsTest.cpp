/*
 * Checks that an edit of one control reaches the property in its tree node and, where the current
 * mode has one, the byte table behind it. A test chooses a mode, fetches a control, calls a setter
 * and then compares the node, the table entry and the tables that must stay as they were. The mode
 * decides which table is written, and for ids 73 and 74 the jog layer in the editor state decides
 * the slot, so both are set before the edit. For refused edits, snapshots from just before and
 * just after the call are compared.
 */
#include "ModelTestSupport.h"

#include "MapTree.h"

namespace keyloom
{

namespace
{
    // Everything an edit may change, to check that refused edits and edits in the wrong mode leave
    // it alone.
    struct ModelSnapshot
    {
        // Takes the tables by value but the tree through createCopy, because a ValueTree is a
        // handle to shared data: a plain copy would follow later edits and equal the model
        // whatever happened.
        explicit ModelSnapshot (const OrbiqPlus& model)
            : mackie (model.getMcpTable (ControlMode::Mackie))
            , logic (model.getMcpTable (ControlMode::Logic))
            , userMcp (model.getMcpTable (ControlMode::UserMcp))
            , userHui (model.getUserHuiTables())
            , knobs (model.getKnobMemory())
            , modes (model.getModesTree().createCopy())
        {
        }

        // Leaves the tree out, for edits that are meant to change a control's properties but no
        // table.
        bool tablesEqual (const ModelSnapshot& other) const
        {
            return mackie == other.mackie && logic == other.logic && userMcp == other.userMcp && userHui == other.userHui && knobs == other.knobs;
        }

        // isEquivalentTo compares the contents of two trees. The == of ValueTree asks whether both
        // handles share one node, which a copy never does with its source.
        bool operator== (const ModelSnapshot& other) const { return tablesEqual (other) && modes.isEquivalentTo (other.modes); }

        McpTable mackie, logic, userMcp;
        UserHuiTables userHui;
        KnobMemory knobs;
        juce::ValueTree modes;
    };

    class ControlEdits : public ModelTest
    {
    protected:
        void useMode (ControlMode mode) { ASSERT_TRUE (model->setCurrentMode (mode)); }

        const McpEntry& entry (ControlMode mode, int slot) const { return model->getMcpTable (mode)[(size_t) slot]; }
    };

    TEST_F (ControlEdits, AUserMcpKnobsMessageChangesItsValueAndItsSlot)
    {
        useMode (ControlMode::UserMcp);
        auto knob = control (65);

        ASSERT_TRUE (model->setValue (knob, 20).wasOk());

        EXPECT_EQ ((int) knob["value"], 20);
        // Id 65 has slot 71, and its value is kept there as data1. The other two tables must still
        // equal the factory content, since the edit was made in UserMcp.
        EXPECT_EQ (entry (ControlMode::UserMcp, 71).data1, 20);
        EXPECT_EQ (model->getMcpTable (ControlMode::Mackie), factoryMcpTable());
        EXPECT_EQ (model->getMcpTable (ControlMode::Logic), factoryMcpTable());
    }

    TEST_F (ControlEdits, EachMcpModeWritesOnlyItsOwnTable)
    {
        for (auto mode : { ControlMode::Mackie, ControlMode::Logic, ControlMode::UserMcp })
        {
            // A new model for each mode, because an edit left over from an earlier pass would show
            // up as 0x94 in a table that should still hold 0x90.
            auto fresh = OrbiqPlus::createDetached();
            fresh->setCurrentMode (mode);
            ASSERT_TRUE (fresh->setChannel (fresh->getControl (1), 5).wasOk());

            for (auto other : { ControlMode::Mackie, ControlMode::Logic, ControlMode::UserMcp })
            {
                // 0x94 is the note nibble 9 with channel 5 stored as 4, and 0x90 is the same note
                // on channel 1. Slot 25 belongs to id 1.
                auto expected = other == mode ? 0x94 : 0x90;
                EXPECT_EQ (fresh->getMcpTable (other)[25].status, expected) << "edited in " << toText (mode) << ", table of " << toText (other);
            }
        }
    }

    // In these modes the setters succeed and change the node, but the Mcp tables, the UserHui
    // pairs and the knob memory must all stay as they were.
    TEST_F (ControlEdits, HuiModesWriteNoMcpTable)
    {
        for (auto mode : { ControlMode::ProTools, ControlMode::UserHui })
        {
            useMode (mode);
            const ModelSnapshot before (*model);
            auto button = control (1);

            ASSERT_TRUE (model->setChannel (button, 3).wasOk());
            ASSERT_TRUE (model->setType (button, 14).wasOk());
            ASSERT_TRUE (model->setValue (button, 40).wasOk());

            EXPECT_TRUE (ModelSnapshot (*model).tablesEqual (before)) << toText (mode);
            EXPECT_EQ ((int) button["chan"], 3);
            EXPECT_EQ (button["type"].toString(), "pitch");
            EXPECT_EQ ((int) button["value"], 40);
        }
    }

    // The type is the high nibble of the status byte and the channel less one is the low nibble,
    // so each setter has to keep the half that it does not own.
    TEST_F (ControlEdits, TypeAndChannelShareTheStatusByte)
    {
        useMode (ControlMode::UserMcp);
        auto button = control (9); // slot 17

        ASSERT_TRUE (model->setChannel (button, 4).wasOk());
        EXPECT_EQ (entry (ControlMode::UserMcp, 17).status, 0x93);

        // Nibble 11 replaces the 9 and keeps the 3, giving 0xB3. The entry also holds the nibble
        // by itself in typeNibble, which has to follow.
        ASSERT_TRUE (model->setType (button, 11).wasOk());
        EXPECT_EQ (entry (ControlMode::UserMcp, 17).status, 0xB3);
        EXPECT_EQ (entry (ControlMode::UserMcp, 17).typeNibble, 11);
        EXPECT_EQ (button["type"].toString(), "cc");

        // The null type clears the high nibble only, so the channel survives as 0x03.
        ASSERT_TRUE (model->setType (button, 0).wasOk());
        EXPECT_EQ (entry (ControlMode::UserMcp, 17).status, 0x03);
        EXPECT_EQ (button["type"].toString(), "null");

        // Channel 16 fills the low nibble: 0xE and 15 give 0xEF. The tree still shows 16, since it
        // counts channels from 1.
        ASSERT_TRUE (model->setType (button, 14).wasOk());
        ASSERT_TRUE (model->setChannel (button, 16).wasOk());
        EXPECT_EQ (entry (ControlMode::UserMcp, 17).status, 0xEF);
        EXPECT_EQ (button["type"].toString(), "pitch");
        EXPECT_EQ ((int) button["chan"], 16);
        EXPECT_EQ (entry (ControlMode::UserMcp, 17).data1, 8); // untouched
    }

    TEST_F (ControlEdits, JogEditsWriteTheSlotOfTheCurrentLayer)
    {
        useMode (ControlMode::UserMcp);

        const std::tuple<int, int, int> cases[] = { { 0, 73, 80 }, { 0, 74, 79 }, { 1, 73, 69 }, { 1, 74, 70 }, { 2, 73, 67 }, { 2, 74, 68 } };

        for (auto& [layer, id, slot] : cases)
        {
            model->getEditorState().jogLayer = layer;
            // The value is derived from the slot, so slot 80 gets 90. No two cases write the same
            // number, and a write to another slot would be noticed.
            ASSERT_TRUE (model->setValue (control (id), 10 + slot).wasOk());
            EXPECT_EQ (entry (ControlMode::UserMcp, slot).data1, 10 + slot) << "layer " << layer << ", id " << id;
        }

        // Jog slots exist for layers 0 to 2. In layer 3 slotOf gives -1 for id 73, and the edit
        // has to fail before it changes the node or a table.
        model->getEditorState().jogLayer = 3;
        const ModelSnapshot before (*model);
        EXPECT_TRUE (model->setValue (control (73), 1).failed());
        EXPECT_TRUE (ModelSnapshot (*model) == before);
    }

    // The cell in the knob memory depends on the control's id, which gives the pair, and on its
    // message value, which gives the column: 16, 17 and 60 count as knob controllers, 0 and 7 do
    // not.
    TEST_F (ControlEdits, VeloGoesToTheKnobMemoryInEveryModeAndToTheTableInUserMcp)
    {
        // A channel button remembers in pair 8, in the column of messages that are not knob controllers.
        useMode (ControlMode::Mackie);
        ASSERT_TRUE (model->setVelo (control (1), 100).wasOk());
        EXPECT_EQ (model->getKnobMemory().get (1, 0), 100);
        // Id 73 reads the cell just written through id 1, since both use pair 8. The other column
        // of that pair, read below with 16, keeps its initial 64.
        EXPECT_EQ (model->getKnobMemory().get (73, 0), 100);
        EXPECT_EQ (model->getKnobMemory().get (1, 16), 64);
        EXPECT_EQ (entry (ControlMode::Mackie, 25).data2, 127);
        EXPECT_EQ ((int) control (1)["velo"], 100);

        // Knob 66 sends controller 17: its own pair, the controller column.
        useMode (ControlMode::UserMcp);
        ASSERT_TRUE (model->setVelo (control (66), 127).wasOk());
        EXPECT_EQ (model->getKnobMemory().get (66, 17), 127);
        EXPECT_EQ (model->getKnobMemory().get (65, 17), 64);
        EXPECT_EQ (entry (ControlMode::UserMcp, 72).data2, 127);

        // The jog wheel sends controller 60 and shares pair 8 with the buttons.
        ASSERT_TRUE (model->setVelo (control (73), 1).wasOk());
        EXPECT_EQ (model->getKnobMemory().get (73, 60), 1);
        // This cell gave 64 further up. It changed through the edit of id 73, because ids 1 and 73
        // share it.
        EXPECT_EQ (model->getKnobMemory().get (1, 16), 1);
        EXPECT_EQ (entry (ControlMode::UserMcp, 80).data2, 1);

        useMode (ControlMode::UserHui);
        ASSERT_TRUE (model->setVelo (control (72), 3).wasOk());
        EXPECT_EQ (model->getKnobMemory().get (72, 0), 3); // UserHui "value" 7 is no knob controller
        EXPECT_EQ (entry (ControlMode::Mackie, 78).data2, 64);
    }

    TEST_F (ControlEdits, UserHuiBytesGoToTheControlsPair)
    {
        useMode (ControlMode::UserHui);

        // The index is the position in the pair table, not the result of kindIndex: id 76 has 69
        // here, but kindIndex gives 47 for it.
        struct Case
        {
            int id;
            ControlKind table;
            int index;
        };

        // The master fader, id 85, is kept in the fader table, at index 8 after the eight faders.
        const Case cases[] = {
            { 1, ControlKind::Button, 24 },
            { 76, ControlKind::Button, 69 },
            { 65, ControlKind::Knob, 0 },
            { 72, ControlKind::Knob, 7 },
            { 73, ControlKind::JogWheel, 0 },
            { 74, ControlKind::JogWheel, 1 },
            { 77, ControlKind::Fader, 0 },
            { 85, ControlKind::Fader, 8 },
        };

        for (auto& c : cases)
        {
            auto target = control (c.id);
            // The two bytes differ, so a pair written the wrong way round would be noticed.
            ASSERT_TRUE (model->setValue1 (target, 21).wasOk()) << c.id;
            ASSERT_TRUE (model->setValue2 (target, 22).wasOk()) << c.id;

            EXPECT_EQ (model->getUserHuiTables().pairAt (c.table, c.index), (HuiPair { 21, 22 })) << "id " << c.id;
            EXPECT_EQ ((int) target["value1"], 21);
            EXPECT_EQ ((int) target["value2"], 22);
        }

        // Elsewhere only the tree changes.
        useMode (ControlMode::ProTools);
        const ModelSnapshot before (*model);
        ASSERT_TRUE (model->setValue1 (control (65), 9).wasOk());
        EXPECT_TRUE (ModelSnapshot (*model).tablesEqual (before));
        EXPECT_EQ ((int) control (65)["value1"], 9);
    }

    TEST_F (ControlEdits, ValuesOutsideTheirRangeAreRefusedAndChangeNothing)
    {
        using Setter = juce::Result (OrbiqPlus::*) (juce::ValueTree, int);

        struct Case
        {
            ControlMode mode;
            Setter setter;
            int id, value;
        };

        // Channels run from 1 to 16 and data bytes from 0 to 127. In UserHui mode setValue also
        // takes -1, so -2 is the first number refused below the range. setType takes a bare
        // nibble, so the whole status byte 0x90 is refused, as are 10 and 15, which name no type.
        const Case cases[] = {
            { ControlMode::UserMcp, &OrbiqPlus::setChannel, 1, 0 },
            { ControlMode::UserMcp, &OrbiqPlus::setChannel, 1, 17 },
            { ControlMode::ProTools, &OrbiqPlus::setChannel, 1, 17 },
            { ControlMode::UserMcp, &OrbiqPlus::setValue, 65, 128 },
            { ControlMode::UserMcp, &OrbiqPlus::setValue, 65, -1 },
            { ControlMode::UserHui, &OrbiqPlus::setValue, 65, -2 },
            { ControlMode::UserHui, &OrbiqPlus::setValue, 65, 128 },
            { ControlMode::UserMcp, &OrbiqPlus::setType, 1, 10 },
            { ControlMode::UserMcp, &OrbiqPlus::setType, 1, 15 },
            { ControlMode::UserMcp, &OrbiqPlus::setType, 1, 0x90 },
            { ControlMode::UserHui, &OrbiqPlus::setValue1, 73, 128 },
            { ControlMode::UserHui, &OrbiqPlus::setValue2, 73, -1 },
            { ControlMode::UserHui, &OrbiqPlus::setValue2, 85, 256 },
            { ControlMode::UserMcp, &OrbiqPlus::setVelo, 65, 128 },
            { ControlMode::Mackie, &OrbiqPlus::setVelo, 1, -1 },
        };

        for (auto& c : cases)
        {
            useMode (c.mode);
            // Taken after the mode change, which itself writes the "current" property of the tree
            // and would otherwise count as a difference.
            const ModelSnapshot before (*model);

            auto result = (model.get()->*c.setter) (control (c.id), c.value);

            EXPECT_TRUE (result.failed()) << toText (c.mode) << ", id " << c.id << ", value " << c.value;
            // The message has to name the refused number in decimal, so 0x90 must appear as 144.
            EXPECT_TRUE (result.getErrorMessage().contains (juce::String (c.value))) << result.getErrorMessage();
            EXPECT_TRUE (ModelSnapshot (*model) == before) << toText (c.mode) << ", id " << c.id << ", value " << c.value;
        }

        // The limits themselves are accepted.
        useMode (ControlMode::UserHui);
        EXPECT_TRUE (model->setValue (control (65), -1).wasOk());
        EXPECT_TRUE (model->setValue2 (control (85), 127).wasOk());
        useMode (ControlMode::UserMcp);
        EXPECT_TRUE (model->setChannel (control (1), 16).wasOk());
        EXPECT_TRUE (model->setValue (control (1), 0).wasOk());
    }

    // Such nodes must be refused before a slot is used: slotOf passes 90 through as slot 90 and
    // turns 0 into slot 1, and those slots belong to ids 77 and 25.
    TEST_F (ControlEdits, NodesThatAreNoControlAreRefused)
    {
        useMode (ControlMode::UserMcp);

        juce::ValueTree stray { MapIds::control };
        stray.setProperty (MapIds::id, 90, nullptr);
        // A missing property converts to the integer 0, so this node reads as id 0.
        juce::ValueTree withoutId { MapIds::control };

        for (auto& node : { juce::ValueTree(), stray, withoutId })
        {
            const ModelSnapshot before (*model);
            EXPECT_TRUE (model->setValue (node, 5).failed());
            EXPECT_TRUE (model->setVelo (node, 5).failed());
            EXPECT_TRUE (model->setValue1 (node, 5).failed());
            EXPECT_TRUE (ModelSnapshot (*model) == before);
        }
    }

    TEST_F (ControlEdits, JogValuesInEveryMode)
    {
        struct Case
        {
            ControlMode mode;
            int values[3][2];
        };

        // Mcp modes read data1 of the slots 80/79, 69/70 and 67/68.
        const Case cases[] = {
            { ControlMode::Mackie, { { 60, 60 }, { 98, 99 }, { 96, 97 } } },
            { ControlMode::Logic, { { 60, 60 }, { 98, 99 }, { 96, 97 } } },
            { ControlMode::UserMcp, { { 60, 60 }, { 98, 99 }, { 96, 97 } } },
            { ControlMode::ProTools, { { 17, 17 }, { 87, 89 }, { 90, 86 } } },
            { ControlMode::UserHui, { { 0, 1 }, { 54, 20 }, { 14, 61 } } },
        };

        for (auto& c : cases)
        {
            useMode (c.mode);

            for (int layer = 0; layer < 3; ++layer)
                for (int direction = 0; direction < 2; ++direction)
                    EXPECT_EQ (model->jogValue (layer, direction), c.values[layer][direction])
                        << toText (c.mode) << ", layer " << layer << ", direction " << direction;

            // A layer or direction outside its range gives -1, which none of the values above can
            // be mistaken for.
            EXPECT_EQ (model->jogValue (3, 0), -1);
            EXPECT_EQ (model->jogValue (0, 2), -1);
            EXPECT_EQ (model->jogValue (-1, 0), -1);
        }
    }

    // Id 88 shares slot 67 with the jog wheel's layer 2, direction 0, so editing that control
    // changes what jogValue gives for this place.
    TEST_F (ControlEdits, JogValuesFollowTableEdits)
    {
        useMode (ControlMode::UserMcp);
        ASSERT_TRUE (model->setValue (control (88), 33).wasOk()); // slot 67 in every layer

        EXPECT_EQ (model->jogValue (2, 0), 33);

        // The layer has to be 0 before id 74 is edited, or the write would go to slot 70 or 68
        // instead.
        model->getEditorState().jogLayer = 0;
        ASSERT_TRUE (model->setValue (control (74), 44).wasOk()); // slot 79
        EXPECT_EQ (model->jogValue (0, 1), 44);
        EXPECT_EQ (model->jogValue (0, 0), 60);
    }

    TEST_F (ControlEdits, SetMcpEntryValidatesWhatItWrites)
    {
        // The fields are type nibble, status, data1 and data2. This one is a cc on channel 6, with
        // 0xB both as the nibble and as the high half of the status.
        const McpEntry good { 0xB, 0xB5, 7, 100 };
        EXPECT_TRUE (model->setMcpEntry (ControlMode::UserMcp, 71, good).wasOk());
        EXPECT_EQ (entry (ControlMode::UserMcp, 71), good);

        // Each call below breaks one rule: a slot above 98, a slot below 0, a mode without an Mcp
        // table, a nibble that is no type, a status whose high half differs from the type nibble,
        // data1 above 127 and data2 above 127.
        const ModelSnapshot before (*model);
        EXPECT_TRUE (model->setMcpEntry (ControlMode::UserMcp, 99, good).failed());
        EXPECT_TRUE (model->setMcpEntry (ControlMode::UserMcp, -1, good).failed());
        EXPECT_TRUE (model->setMcpEntry (ControlMode::UserHui, 71, good).failed());
        EXPECT_TRUE (model->setMcpEntry (ControlMode::Logic, 71, { 0xA, 0xA0, 1, 1 }).failed());
        EXPECT_TRUE (model->setMcpEntry (ControlMode::Logic, 71, { 0xB, 0x95, 1, 1 }).failed());
        EXPECT_TRUE (model->setMcpEntry (ControlMode::Logic, 71, { 9, 0x90, 128, 1 }).failed());
        EXPECT_TRUE (model->setMcpEntry (ControlMode::Logic, 71, { 9, 0x90, 1, 200 }).failed());
        EXPECT_TRUE (ModelSnapshot (*model) == before);
    }
} // namespace

} // namespace keyloom
