/*
 * Drives the editor the way a user would, by clicking a control on the surface and picking from
 * the type, channel and message boxes, then checks what reached the model. An edit shows up in
 * several places that must agree: the control's properties in the map, the mode's MCP or HUI
 * table, the other boxes and the caption on the picture. The tests choose a mode first and select
 * a control next, because the picks apply to the selected control in the current mode. The last
 * test also sends the edited map through a file and compares it with a second model.
 */
#include "EditorTestSupport.h"

#include "../files/FileTestSupport.h"
#include "HuiVocabulary.h"
#include "MappingTransfer.h"

namespace keyloom
{

using MessageEditor = EditorTest;

TEST_F (MessageEditor, UserHuiValueBytesWriteThePairAndItsFunction)
{
    // What the two indexes mean depends on the kind. For a button, type index 5 is first byte 5
    // and channel index 3 is 0x40 + 3 = 0x43. The other kinds expect a fixed first byte, such as
    // 0x40 for a knob, and the channel index supplies the second: 6 gives 6. The jog wheel's index
    // 1 stands for 0x40 and index 0 for 0x00.
    const struct
    {
        int id;
        ControlKind kind;
        int typeIndex, channelIndex;
        int value1, value2;
    } cases[] = {
        { 1, ControlKind::Button, 5, 3, 5, 0x43 },
        { 33, ControlKind::Button, 29, 7, 29, 0x47 },
        { 65, ControlKind::Knob, 0, 6, 0x40, 6 },
        { 73, ControlKind::JogWheel, 0, 1, 0x0D, 0x40 },
        { 74, ControlKind::JogWheel, 0, 0, 0x0D, 0x00 },
        { 77, ControlKind::Fader, 1, 8, 0x40, 8 },
        { 85, ControlKind::MasterFader, 0, 2, 0x20, 2 },
    };

    chooseMode (ControlMode::UserHui);

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("control " + juce::String (c.id));
        clickControl (c.id);
        auto* shown = view->selectedControl();
        ASSERT_NE (shown, nullptr);
        ASSERT_EQ (shown->getControlId(), c.id);

        pickIndex (view->getTypeBox(), c.typeIndex);
        pickIndex (view->getChannelBox(), c.channelIndex);

        EXPECT_EQ (property (c.id, MapIds::value1), c.value1);
        EXPECT_EQ (property (c.id, MapIds::value2), c.value2);
        EXPECT_EQ (model->getUserHuiTables().pairOf (c.id), (HuiPair { (std::uint8_t) c.value1, (std::uint8_t) c.value2 }));
        // The function is stored as a position derived from the two bytes, so picking bytes must
        // move both the stored value and the message box.
        EXPECT_EQ (property (c.id, MapIds::value), huiPositionOf (c.kind, c.value1, c.value2));
        EXPECT_EQ (view->getMessageBox().getSelectedItemIndex(), huiPositionOf (c.kind, c.value1, c.value2));
        // The caption sits on a separate label for some controls and on the button itself for the
        // rest.
        EXPECT_EQ (shown->getLabel() != nullptr ? shown->getLabel()->getText() : shown->getButtonText(), shown->getDisplayText());
    }
}

TEST_F (MessageEditor, AUserHuiFunctionPickSetsBothBytes)
{
    chooseMode (ControlMode::UserHui);
    clickControl (9);

    pickIndex (view->getMessageBox(), 40);

    // The reverse direction of the test above: a position in the function list is turned back into
    // its pair of bytes.
    auto pair = huiPair (ControlKind::Button, 40);
    EXPECT_EQ (property (9, MapIds::value1), pair.first);
    EXPECT_EQ (property (9, MapIds::value2), pair.second);
    EXPECT_EQ (model->getUserHuiTables().pairOf (9), pair);
    // First bytes above 29 are all expected at index 29, so the index equals the byte only up to
    // there.
    EXPECT_EQ (view->getTypeBox().getSelectedItemIndex(), juce::jmin ((int) pair.first, 29));
    // The number before the bracket is the second byte less 0x40: 0x43 would read "3) 0x43".
    EXPECT_EQ (view->getChannelBox().getText(), juce::String::formatted ("%d) 0x%02X", pair.second - 0x40, (int) pair.second));
}

TEST_F (MessageEditor, AUserHuiButtonOutsideThePortsShowsNoPort)
{
    chooseMode (ControlMode::UserHui);
    // Written to the model before the click, so that selecting the control fills the boxes from
    // it. 0x30 lies below the eight ports 0x40 to 0x47, hence no selection (-1).
    ASSERT_TRUE (model->setValue2 (model->getControl (3), 0x30).wasOk());

    clickControl (3);

    EXPECT_EQ (view->getChannelBox().getNumItems(), 8);
    EXPECT_EQ (view->getChannelBox().getSelectedItemIndex(), -1);
}

TEST_F (MessageEditor, TheNullTypeIsOfferedOnlyForTheTouchButtons)
{
    // 40 and 54 sit just outside the ids that get the fourth item, 41 to 48 and 53, and so check
    // the edges.
    const struct
    {
        int id;
        int items;
    } cases[] = { { 41, 4 }, { 48, 4 }, { 53, 4 }, { 1, 3 }, { 40, 3 }, { 54, 3 }, { 65, 3 }, { 77, 3 } };

    for (auto mode : { ControlMode::Mackie, ControlMode::UserMcp })
    {
        chooseMode (mode);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (toText (mode) + ", control " + juce::String (c.id));
            clickControl (c.id);
            ASSERT_EQ (view->getTypeBox().getNumItems(), c.items);
            EXPECT_EQ (view->getTypeBox().getItemText (c.items - 1), c.items == 4 ? "4) null" : "3) Pitch Bend");
        }
    }

    // Choosing it clears the type nibble but keeps the channel.
    clickControl (41);
    // The loop ends in UserMcp, so these picks write to that mode's table.
    pickIndex (view->getChannelBox(), 6);
    pick (view->getTypeBox(), "4) null");
    auto entry = *entryAt (model->getMcpTable (ControlMode::UserMcp), slotOf (41, 0));
    EXPECT_EQ (entry.typeNibble, 0);
    // The status byte is the type nibble above the channel: nibble 0 with channel index 6 gives
    // 0x06.
    EXPECT_EQ (entry.status, 0x06);
    EXPECT_EQ (model->getControl (41)[MapIds::type].toString(), "null");
    EXPECT_EQ (buttonOf (41)->getLabel()->getText(), "");
}

TEST_F (MessageEditor, TheRotationEditorIsForControllerKnobsInUserMcp)
{
    chooseMode (ControlMode::UserMcp);
    clickControl (65);
    // 0xB is the controller type, the precondition for the rotation box to be shown.
    ASSERT_EQ (entryAt (model->getMcpTable (ControlMode::UserMcp), slotOf (65, 0))->typeNibble, 0xB);
    ASSERT_TRUE (view->getRotationBox().isVisible());

    pick (view->getRotationBox(), "2) Numerical");
    EXPECT_EQ (property (65, MapIds::velo), 127);
    // The rotation travels in the entry's second data byte: 127 for numerical, 64 for incremental.
    EXPECT_EQ (entryAt (model->getMcpTable (ControlMode::UserMcp), slotOf (65, 0))->data2, 127);

    pick (view->getRotationBox(), "1) Incremental");
    EXPECT_EQ (property (65, MapIds::velo), 64);

    // A message change brings back the rotation remembered for the knob.
    pickIndex (view->getMessageBox(), 17);
    EXPECT_EQ (property (65, MapIds::velo), 64);

    pick (view->getTypeBox(), "1) Note");
    EXPECT_FALSE (view->getRotationBox().isVisible());
    EXPECT_FALSE (view->getRotationLabel().isVisible());

    clickControl (1);
    EXPECT_FALSE (view->getRotationBox().isVisible());
}

TEST_F (MessageEditor, McpPicksWriteTheEntryAndTheCaption)
{
    chooseMode (ControlMode::UserMcp);
    clickControl (12);

    // Entries read type nibble, status, then two data bytes. Pitch bend with channel index 8 gives
    // status 0xE8, while the caption counts channels from 1 and says "PB.9".
    const struct
    {
        const char* type;
        int channelIndex, message;
        McpEntry entry;
        const char* caption;
    } cases[] = {
        { "1) Note", 0, 60, { 9, 0x90, 60, 127 }, " C(4)" },
        { "2) CC", 0, 16, { 0xB, 0xB0, 16, 127 }, "CC16" },
        { "3) Pitch Bend", 8, 0, { 0xE, 0xE8, 0, 127 }, "PB.9" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        // The cases share one button with no reset between them, so each has to replace what the
        // previous one left, such as message 16 with 0.
        pick (view->getTypeBox(), c.type);
        pickIndex (view->getChannelBox(), c.channelIndex);
        pickIndex (view->getMessageBox(), c.message);

        EXPECT_EQ (*entryAt (model->getMcpTable (ControlMode::UserMcp), slotOf (12, 0)), c.entry);
        EXPECT_EQ (buttonOf (12)->getLabel()->getText(), c.caption);
        EXPECT_EQ (property (12, MapIds::value), c.message);
    }
}

TEST_F (MessageEditor, TheJogWheelsHalvesShareChannelAndMessageInLayerZero)
{
    chooseMode (ControlMode::UserMcp);
    clickControl (73);

    pickIndex (view->getChannelBox(), 4);
    pickIndex (view->getMessageBox(), 61);

    // Only control 73 was edited; 74 has to follow. The mask drops the type nibble and leaves the
    // channel.
    for (int slot : { slotOf (73, 0), slotOf (74, 0) })
    {
        auto entry = *entryAt (model->getMcpTable (ControlMode::UserMcp), slot);
        EXPECT_EQ (entry.status & 0x0F, 4) << "slot " << slot;
        EXPECT_EQ (entry.data1, 61) << "slot " << slot;
    }

    EXPECT_EQ (property (74, MapIds::value), 61);
}

// A control the map lacks leaves its button bound to nothing: picks on it must change nothing.
TEST_F (MessageEditor, AButtonWithoutAControlChangesNothing)
{
    for (auto mode : { ControlMode::UserMcp, ControlMode::UserHui })
    {
        SCOPED_TRACE (toText (mode));
        chooseMode (mode);
        // The pointer is taken while the control still exists, since the button's id reads 0 once
        // it is gone.
        auto* button = buttonOf (5);
        auto controls = model->getCurrentMap().getChildWithName (MapIds::controls);
        controls.removeChild (model->getControl (5), nullptr);
        view->stabilize_controls();
        ASSERT_EQ (button->getControlId(), 0);

        // Taken after the removal, so that only the picks can make a difference.
        const ModelState before (*model);
        click (*button);
        ASSERT_EQ (view->selectedControl(), button);

        for (auto* box : { &view->getTypeBox(), &view->getChannelBox(), &view->getMessageBox() })
            for (int index : { 1, 2 })
                pickIndex (*box, index);

        EXPECT_TRUE (ModelState (*model) == before);
        model->resetMap (model->getCurrentMap());
    }
}

// Whatever jog layer is being edited, a saved mapping loads back with every control's message.
TEST_F (MessageEditor, SavedMappingsLoadBackUnchangedInEveryJogLayer)
{
    auto& section = view->getControlSection();
    const auto file = settingsFile.folder.getChildFile ("round-trip.keyloom");

    for (auto mode : { ControlMode::UserMcp, ControlMode::UserHui })
    {
        for (int layer = 0; layer < jogLayerCount; ++layer)
        {
            SCOPED_TRACE (toText (mode) + ", jog layer " + juce::String (layer));
            chooseMode (mode);
            // Each pass starts from layer 0, whatever the one before left selected.
            model->getEditorState().jogLayer = 0;

            if (layer > 0)
                click (*section.layerButtons[(size_t) layer - 1]);
            else
                click (*section.jogPair[0]);

            // An edit of the layer's own control, then a mode change and back, which re-binds the
            // surface in that layer.
            pickIndex (view->getMessageBox(), 5);
            chooseMode (ControlMode::Mackie);
            chooseMode (mode);
            ASSERT_EQ (model->getEditorState().jogLayer, layer);

            ASSERT_TRUE (model->saveMapping (file).wasOk());
            // Loading into a separate model leaves the edited one intact for comparison.
            auto loaded = OrbiqPlus::createDetached();
            ASSERT_TRUE (loaded->loadMapping (file).wasOk());

            EXPECT_TRUE (loaded->getCurrentMap().isEquivalentTo (model->getCurrentMap()));

            if (mode == ControlMode::UserMcp)
            {
                for (int id : { 73, 74 })
                    EXPECT_EQ (*entryAt (loaded->getMcpTable (mode), slotOf (id, 0)), *entryAt (model->getMcpTable (mode), slotOf (id, 0)))
                        << "control " << id;
            }

            click (*section.jogPair[0]);
            EXPECT_EQ (section.jogPair[0]->getControlId(), jogIds[(size_t) layer][0]);

            // Keeps this layer's edit out of the next pass.
            model->resetMap (model->getCurrentMap());
        }
    }
}

} // namespace keyloom
