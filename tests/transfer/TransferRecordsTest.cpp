/*
 * Checks the bytes and the pacing of a mapping transfer against tables and records written by
 * hand. A model is put into a mode and perhaps edited; then its export, its transfer plan or a
 * single record is built from it and compared. Each slot has a six-byte record, and slot numbers
 * are not control ids: control 41, for example, is sent in slot 81. Edits come before the plan or
 * record is built, since both are taken from the model at that moment.
 */
#include "TransferTestSupport.h"

namespace keyloom
{

namespace transfer_test
{
    namespace
    {
        struct FactoryCase
        {
            ControlMode mode;
            // A reference, not a copy: the table has to outlive the case.
            const MappingTable& table;
            Bytes header;
        };

        std::vector<FactoryCase> factoryCases()
        {
            // One mode of each protocol. The first two header numbers are the product in groups of
            // seven bits: 1 * 128 + 28 = 156.
            return { { ControlMode::Mackie, mackieFactory(), header (0x01, 0x1C, 0, 1) },
                     { ControlMode::UserHui, userHuiFactory(), header (0x01, 0x1C, 1, 4) } };
        }

        Record recordAt (const OrbiqPlus& model, int slot)
        {
            // Copied into the tests' own Record type so that it can be compared with the
            // hand-written ones.
            auto record = mappingRecord (model, slot);
            return Record { record.bytes[0], record.bytes[1], record.bytes[2], record.bytes[3], record.bytes[4], record.bytes[5] };
        }

        Bytes slice (const juce::MemoryBlock& block, size_t from, size_t count)
        {
            auto* data = static_cast<const juce::uint8*> (block.getData());
            // A range that runs past the end gives an empty result, so a short export fails the
            // comparison instead of being read beyond its end.
            return from + count <= block.getSize() ? Bytes (data + from, data + from + count) : Bytes {};
        }
    } // namespace

    TEST (MappingTransfer, FactoryMappingsExportTheirRecordsByteForByte)
    {
        for (const auto& c : factoryCases())
        {
            SCOPED_TRACE (toText (c.mode).toStdString());
            auto model = modelIn (c.mode);
            auto bytes = transferBytes (*model);

            // Fatal, because the slices below count back from exportSize.
            ASSERT_EQ (bytes.getSize(), exportSize);
            EXPECT_EQ (slice (bytes, 0, 3), start);
            EXPECT_EQ (slice (bytes, 3, 9), c.header);
            EXPECT_EQ (slice (bytes, exportSize - 6, 3), end1);
            EXPECT_EQ (slice (bytes, exportSize - 3, 3), end2);

            auto records = recordsOf (bytes);
            ASSERT_EQ (records.size(), c.table.size());

            // The position in the export alone decides the slot: record i belongs to slot i + 1.
            // The table is checked for that first, so a gap in it is not taken for a fault in the
            // export.
            for (size_t i = 0; i < records.size(); ++i)
            {
                ASSERT_EQ (c.table[i].slot, (int) i + 1) << "the table by hand skips a slot";
                // Compared as hex text, so a failure prints readable bytes.
                EXPECT_EQ (hex (records[i]), hex (c.table[i].bytes)) << "slot " << i + 1;
            }
        }
    }

    TEST (MappingTransfer, FactoryMappingsAreBatchedAndPausedRecordByRecord)
    {
        for (const auto& c : factoryCases())
        {
            SCOPED_TRACE (toText (c.mode).toStdString());
            auto model = modelIn (c.mode);
            auto plan = buildTransferPlan (*model);
            // The expected batches come from the same hand-written table, with the messages, the
            // pause and the slot of each.
            auto expected = expectedBatches (c.header, c.table);

            ASSERT_EQ (plan.batches.size(), expected.size());
            int expectedWait = 0;

            for (size_t i = 0; i < expected.size(); ++i)
            {
                SCOPED_TRACE ("batch " + std::to_string (i) + " (slot " + std::to_string (expected[i].slot) + ")");
                const auto& batch = plan.batches[i];
                EXPECT_EQ (rawBytes (batch.messages), expected[i].messages);
                EXPECT_EQ (batch.waitAfter.count(), expected[i].waitMs);
                // Slot 0 means that the batch carries no record, as real slots count from 1. Such
                // batches go out as single messages, records as blocks.
                EXPECT_EQ (batch.delivery, expected[i].slot == 0 ? TransferBatch::Delivery::singleMessage : TransferBatch::Delivery::block);
                // Summed here so that totalWait can be checked against the hand-made pauses too.
                expectedWait += expected[i].waitMs;
            }

            EXPECT_EQ (totalWait (plan).count(), expectedWait);
        }
    }

    TEST (MappingTransfer, HeaderNamesProductProtocolAndMode)
    {
        struct Case
        {
            ControlMode mode;
            bool extender;
            Bytes header;
        };

        // User Mcp and User Hui share mode number 4 and differ only in the protocol number before
        // it. The extender changes just the product: 1 * 128 + 33 = 161.
        const Case cases[] = {
            { ControlMode::Mackie, false, header (0x01, 0x1C, 0, 1) },
            { ControlMode::Logic, false, header (0x01, 0x1C, 0, 2) },
            { ControlMode::ProTools, false, header (0x01, 0x1C, 1, 3) },
            { ControlMode::UserMcp, false, header (0x01, 0x1C, 0, 4) },
            { ControlMode::UserHui, false, header (0x01, 0x1C, 1, 4) },
            { ControlMode::Mackie, true, header (0x01, 0x21, 0, 1) },
            { ControlMode::Logic, true, header (0x01, 0x21, 0, 2) },
            { ControlMode::ProTools, true, header (0x01, 0x21, 1, 3) },
            { ControlMode::UserMcp, true, header (0x01, 0x21, 0, 4) },
            { ControlMode::UserHui, true, header (0x01, 0x21, 1, 4) },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (toText (c.mode).toStdString() + (c.extender ? ", extender" : ", master"));
            auto model = modelIn (c.mode);
            // Set before the plan is built, as the product in the header follows this choice.
            model->getEditorState().extenderSelected = c.extender;
            auto plan = buildTransferPlan (*model);

            ASSERT_GE (plan.batches.size(), 2u);
            // The header is always the second batch and travels alone, so the batch must hold this
            // one message and no other.
            EXPECT_EQ (rawBytes (plan.batches[1].messages), std::vector<Bytes> { c.header });
            EXPECT_EQ (plan.productId, c.extender ? 161 : 156);
            EXPECT_EQ (model->getProductId(), plan.productId) << "the model names the product its header does";
        }
    }

    TEST (MappingTransfer, EveryModeSendsStartHeader588RecordBytesAndTwoEnds)
    {
        for (int m = 0; m < controlModeCount; ++m)
        {
            auto mode = static_cast<ControlMode> (m);
            SCOPED_TRACE (toText (mode).toStdString());
            auto model = modelIn (mode);
            auto plan = buildTransferPlan (*model);

            // Joined across batches, because this test is about the order of the messages and not
            // their grouping.
            std::vector<juce::MidiMessage> messages;

            for (const auto& batch : plan.batches)
                messages.insert (messages.end(), batch.messages.begin(), batch.messages.end());

            // One start, one header, 588 record bytes and two ends. The fixed positions used below
            // depend on this number.
            ASSERT_EQ (messages.size(), 592u);
            EXPECT_EQ (rawBytes (messages.front()), start);
            EXPECT_TRUE (messages[1].isSysEx());
            EXPECT_EQ (messages[1].getRawDataSize(), 9);

            // Each note carries one record byte as two halves, so both data bytes stay below 16:
            // B4 becomes 9F 0B 04.
            for (size_t i = 2; i < 590; ++i)
            {
                auto raw = rawBytes (messages[i]);
                ASSERT_EQ (raw.size(), 3u);
                EXPECT_EQ (raw[0], 0x9F) << "message " << i;
                EXPECT_LT (raw[1], 16) << "message " << i;
                EXPECT_LT (raw[2], 16) << "message " << i;
            }

            EXPECT_EQ (rawBytes (messages[590]), end1);
            EXPECT_EQ (rawBytes (messages[591]), end2);
            // By the sizes checked above this comes to 3 + 9 + 588 * 3 + 3 + 3 = 1782 bytes.
            EXPECT_EQ (transferBytes (plan).getSize(), exportSize);
        }
    }

    // The value property of a button only chooses between two forms of record. Any value but 0
    // keeps the status and data1 of the slot's entry and replaces data2 with 7F; 0 ignores the
    // entry and sends note 0 on channel 1.
    TEST (MappingTransfer, McpButtonWithValueZeroSendsNoteZeroOnChannelOne)
    {
        struct Case
        {
            McpEntry entry; // at slot 81, the slot of control 41
            int value;
            Record record;
            Pace pace;
        };

        // The first two rows share one entry. With value 5 the record holds 33 as 21 and 7F in
        // place of the 10, and the 5 itself appears nowhere. With 0 nothing of the entry is left,
        // and the pace changes as well.
        const Case cases[] = {
            { { 0x0B, 0xB4, 33, 10 }, 5, { 0x0B, 0xB4, 0x21, 0x7F, 0x00, 0x00 }, Pace::V },
            { { 0x0B, 0xB4, 33, 10 }, 0, { 0x09, 0x90, 0x00, 0x7F, 0x00, 0x00 }, Pace::P },
            { { 0x0E, 0xE2, 0, 0 }, 1, { 0x0E, 0xE2, 0x00, 0x7F, 0x00, 0x00 }, Pace::V },
            { { 0x09, 0x9F, 60, 1 }, 0, { 0x09, 0x90, 0x00, 0x7F, 0x00, 0x00 }, Pace::P },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE ("value " + std::to_string (c.value) + ", status " + std::to_string (c.entry.status));
            auto model = modelIn (ControlMode::Mackie);
            ASSERT_TRUE (model->setMcpEntry (ControlMode::Mackie, 81, c.entry).wasOk());
            // Set on control 41, while the entry above was set on slot 81: properties go by
            // control id, entries by slot.
            setProperty (*model, 41, MapIds::value, c.value);

            expectRecordInPlan (buildTransferPlan (*model), { 81, c.record, c.pace });
        }
    }

    // Control 49 is sent in slot 36, while slot 49 is one of the free ones. The free slots 49 to
    // 57 take the record that slot 36 gets, not their own entries.
    TEST (MappingTransfer, FreeSlotsRepeatTheRecordOfControl49)
    {
        {
            SCOPED_TRACE ("Mackie");
            auto model = modelIn (ControlMode::Mackie);
            ASSERT_TRUE (model->setMcpEntry (ControlMode::Mackie, 36, { 0x09, 0x91, 77, 100 }).wasOk()); // control 49's slot
            ASSERT_TRUE (model->setMcpEntry (ControlMode::Mackie, 50, { 0x0B, 0xB5, 1, 2 }).wasOk()); // a free slot's own entry
            // Not zero, so the entry of slot 36 is used and not the note 0 form.
            setProperty (*model, 49, MapIds::value, 77);

            auto plan = buildTransferPlan (*model);
            const Record record { 0x09, 0x91, 0x4D, 0x7F, 0x00, 0x00 };

            // Slot 50 is the telling one: its own entry B5 1 2 must not show up. 77 is 4D in the
            // record, and the 100 gives way to 7F.
            for (int slot : { 36, 49, 50, 51, 52, 53, 54, 55, 56, 57 })
                expectRecordInPlan (plan, { slot, record, Pace::V });
        }
        {
            SCOPED_TRACE ("UserHui");
            auto model = modelIn (ControlMode::UserHui);
            // In a Hui mode the two bytes come from the control's value1 and value2 and end up
            // behind 0F and 2F.
            setProperty (*model, 49, MapIds::value1, 0x12);
            setProperty (*model, 49, MapIds::value2, 0x34);

            auto plan = buildTransferPlan (*model);
            const Record record { 0x0B, 0xB0, 0x0F, 0x12, 0x2F, 0x34 };

            for (int slot : { 36, 49, 50, 51, 52, 53, 54, 55, 56, 57 })
                expectRecordInPlan (plan, { slot, record, Pace::P });
        }
    }

    TEST (MappingTransfer, McpRecordsReadTheCurrentModesOwnTable)
    {
        // Slot 47 (a jog-layer toggle) keeps only data1 of its entry; slot 71 (knob 65) sends it all.
        struct Case
        {
            ControlMode mode;
            McpEntry toggle;
            McpEntry knob;
            Record toggleRecord;
            Record knobRecord;
        };

        // Each mode has its own numbers, so a record read from another mode's table would be
        // noticed. The toggle always becomes a note on channel 1: 0B B1 11 5 turns into 09 90 0B
        // 7F, whatever its status was.
        const Case cases[] = {
            { ControlMode::Mackie, { 0x0B, 0xB1, 11, 5 }, { 0x0B, 0xB1, 21, 1 }, { 0x09, 0x90, 0x0B, 0x7F, 0, 0 }, { 0x0B, 0xB1, 0x15, 0x01, 0, 0 } },
            { ControlMode::Logic, { 0x0B, 0xB2, 12, 5 }, { 0x09, 0x92, 22, 2 }, { 0x09, 0x90, 0x0C, 0x7F, 0, 0 }, { 0x09, 0x92, 0x16, 0x02, 0, 0 } },
            { ControlMode::UserMcp, { 0x0E, 0xE3, 13, 5 }, { 0x0E, 0xE3, 0, 0 }, { 0x09, 0x90, 0x0D, 0x7F, 0, 0 }, { 0x0E, 0xE3, 0x00, 0x00, 0, 0 } },
        };

        auto model = OrbiqPlus::createDetached();

        // All three tables are filled before the first plan is built; writing one mode's table
        // must not disturb another's.
        for (const auto& c : cases)
        {
            ASSERT_TRUE (model->setMcpEntry (c.mode, 47, c.toggle).wasOk());
            ASSERT_TRUE (model->setMcpEntry (c.mode, 71, c.knob).wasOk());
        }

        for (const auto& c : cases)
        {
            SCOPED_TRACE (toText (c.mode).toStdString());
            // The only change between the rounds, so the current mode alone has to select the
            // table.
            model->setCurrentMode (c.mode);
            auto plan = buildTransferPlan (*model);
            expectRecordInPlan (plan, { 47, c.toggleRecord, Pace::P });
            expectRecordInPlan (plan, { 71, c.knobRecord, Pace::S });
        }
    }

    // The edits are made by control id and show up by slot. Pair 89 reaches slot 67 with both
    // bytes; pair 86 reaches slot 70, pair 73 slot 80 and pair 74 slot 79 with the second byte
    // only.
    TEST (MappingTransfer, HuiJogRecordsCarryTheUserHuiPairsInBothHuiModes)
    {
        struct Case
        {
            int slot;
            Record factory;
            Record edited;
        };

        // The edits: button pair 66 (id 89) to (11, 22), the second byte of pair 69 (id 86) to 33,
        // both bytes of the jog pairs; the jog records keep their fixed zone byte 0D.
        const Case cases[] = {
            { 47, { 0x0B, 0xB0, 0x0F, 0x0D, 0x2F, 0x42 }, { 0x0B, 0xB0, 0x0F, 0x0D, 0x2F, 0x42 } },
            { 48, { 0x0B, 0xB0, 0x0F, 0x0D, 0x2F, 0x42 }, { 0x0B, 0xB0, 0x0F, 0x0D, 0x2F, 0x42 } },
            { 67, { 0x0B, 0xB0, 0x0F, 0x0D, 0x2F, 0x44 }, { 0x0B, 0xB0, 0x0F, 0x11, 0x2F, 0x22 } },
            { 68, { 0x0B, 0xB0, 0x0F, 0x0D, 0x2F, 0x40 }, { 0x0B, 0xB0, 0x0F, 0x0D, 0x2F, 0x40 } },
            { 69, { 0x0B, 0xB0, 0x0F, 0x0D, 0x2F, 0x41 }, { 0x0B, 0xB0, 0x0F, 0x0D, 0x2F, 0x41 } },
            { 70, { 0x0B, 0xB0, 0x0F, 0x0D, 0x2F, 0x43 }, { 0x0B, 0xB0, 0x0F, 0x0D, 0x2F, 0x33 } },
            { 79, { 0x0B, 0xB0, 0x0F, 0x0D, 0x2F, 0x40 }, { 0x0B, 0xB0, 0x0F, 0x0D, 0x2F, 0x66 } },
            { 80, { 0x0B, 0xB0, 0x0F, 0x0D, 0x2F, 0x00 }, { 0x0B, 0xB0, 0x0F, 0x0D, 0x2F, 0x55 } },
        };

        for (auto mode : { ControlMode::ProTools, ControlMode::UserHui })
        {
            SCOPED_TRACE (toText (mode).toStdString());
            auto model = modelIn (mode);

            // Checked before the edits, so that a difference afterwards can only come from them.
            for (const auto& c : cases)
                EXPECT_EQ (hex (recordAt (*model, c.slot)), hex (c.factory)) << "factory, slot " << c.slot;

            // Taken by reference: the edits have to land in the model's own tables to reach the
            // records.
            auto& pairs = model->getUserHuiTables();
            ASSERT_TRUE (pairs.setPairByte (89, 1, 0x11));
            ASSERT_TRUE (pairs.setPairByte (89, 2, 0x22));
            ASSERT_TRUE (pairs.setPairByte (86, 2, 0x33));
            ASSERT_TRUE (pairs.setPairByte (73, 1, 0x7E));
            ASSERT_TRUE (pairs.setPairByte (73, 2, 0x55));
            ASSERT_TRUE (pairs.setPairByte (74, 1, 0x7D));
            ASSERT_TRUE (pairs.setPairByte (74, 2, 0x66));

            for (const auto& c : cases)
                EXPECT_EQ (hex (recordAt (*model, c.slot)), hex (c.edited)) << "edited, slot " << c.slot;
        }
    }

    // A knob record is 40 plus n, followed by 40. A fader record has n and 20 plus n, each
    // followed by 0. With value2 35 a knob has n = 5 and sends 45 40, while a fader with value2 3
    // sends 03 00 23 00.
    TEST (MappingTransfer, HuiRecordsOfButtonsKnobsAndFadersComeFromTheirControls)
    {
        // Faders: k is the position of "value" in the mode's fader code list; from 9 on a fader sends
        // as a knob. n is the low nibble of "value2".
        struct Case
        {
            ControlMode mode;
            int id;
            int value;
            int value1;
            int value2;
            int slot;
            Record record;
        };

        // The rows for id 77 with values 8 and 9 stand on either side of the limit for User Hui.
        // In Pro Tools the position differs from the code, so 9 is still a fader and 10 the first
        // knob. A value that is no code at all falls back to the fader form.
        const Case cases[] = {
            { ControlMode::ProTools, 1, 0, 0x12, 0x34, 25, { 0x0B, 0xB0, 0x0F, 0x12, 0x2F, 0x34 } },
            { ControlMode::UserHui, 41, 0, 0x7F, 0x00, 81, { 0x0B, 0xB0, 0x0F, 0x7F, 0x2F, 0x00 } },
            { ControlMode::UserHui, 66, 0, 0x00, 0x35, 72, { 0x0B, 0xB0, 0x45, 0x40, 0x00, 0x00 } },
            { ControlMode::ProTools, 72, 0, 0x00, 0x0C, 78, { 0x0B, 0xB0, 0x4C, 0x40, 0x00, 0x00 } },
            { ControlMode::UserHui, 77, 0, 0, 3, 90, { 0x0B, 0xB0, 0x03, 0x00, 0x23, 0x00 } },
            { ControlMode::UserHui, 77, 8, 0, 8, 90, { 0x0B, 0xB0, 0x08, 0x00, 0x28, 0x00 } },
            { ControlMode::UserHui, 77, 9, 0, 0, 90, { 0x0B, 0xB0, 0x40, 0x40, 0x00, 0x00 } },
            { ControlMode::UserHui, 78, 17, 0, 0x15, 91, { 0x0B, 0xB0, 0x45, 0x40, 0x00, 0x00 } },
            { ControlMode::UserHui, 78, -1, 0, 2, 91, { 0x0B, 0xB0, 0x02, 0x00, 0x22, 0x00 } },
            { ControlMode::UserHui, 85, 9, 0, 4, 98, { 0x0B, 0xB0, 0x44, 0x40, 0x00, 0x00 } },
            { ControlMode::ProTools, 79, 9, 0, 1, 92, { 0x0B, 0xB0, 0x01, 0x00, 0x21, 0x00 } }, // code 9 at position 8
            { ControlMode::ProTools, 79, 10, 0, 1, 92, { 0x0B, 0xB0, 0x41, 0x40, 0x00, 0x00 } }, // code 10 at position 9
            { ControlMode::ProTools, 85, 8, 0, 6, 98, { 0x0B, 0xB0, 0x06, 0x00, 0x26, 0x00 } }, // 8 is no fader code
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (toText (c.mode).toStdString() + ", id " + std::to_string (c.id) + ", value " + std::to_string (c.value));
            auto model = modelIn (c.mode);
            // All three are set in every row, also where the control makes no use of one; a knob
            // row, for instance, depends on value2 alone.
            setProperty (*model, c.id, MapIds::value, c.value);
            setProperty (*model, c.id, MapIds::value1, c.value1);
            setProperty (*model, c.id, MapIds::value2, c.value2);

            EXPECT_EQ (hex (recordAt (*model, c.slot)), hex (c.record));
        }
    }

    // The jog layer is a state of the editor only. The records of slots 79 and 80 must be the same
    // whichever layer is selected.
    TEST (MappingTransfer, TheJogWheelKeepsItsSlotsInEveryJogLayer)
    {
        auto mackie = modelIn (ControlMode::Mackie);
        // Unlike button entries these are sent whole: 61 and 65 become 3D and 41, with no 7F put
        // in for data2.
        ASSERT_TRUE (mackie->setMcpEntry (ControlMode::Mackie, 79, { 0x0B, 0xB0, 61, 65 }).wasOk());
        ASSERT_TRUE (mackie->setMcpEntry (ControlMode::Mackie, 80, { 0x0B, 0xB0, 62, 66 }).wasOk());
        auto userHui = modelIn (ControlMode::UserHui);

        // The same two models serve every round, so the selected layer is the only thing that
        // changes.
        for (int layer = 0; layer < jogLayerCount; ++layer)
        {
            SCOPED_TRACE ("jog layer " + std::to_string (layer));
            mackie->getEditorState().jogLayer = layer;
            userHui->getEditorState().jogLayer = layer;

            EXPECT_EQ (hex (recordAt (*mackie, 79)), hex (Record { 0x0B, 0xB0, 0x3D, 0x41, 0, 0 }));
            EXPECT_EQ (hex (recordAt (*mackie, 80)), hex (Record { 0x0B, 0xB0, 0x3E, 0x42, 0, 0 }));
            EXPECT_EQ (hex (recordAt (*userHui, 79)), hex (Record { 0x0B, 0xB0, 0x0F, 0x0D, 0x2F, 0x40 }));
            EXPECT_EQ (hex (recordAt (*userHui, 80)), hex (Record { 0x0B, 0xB0, 0x0F, 0x0D, 0x2F, 0x00 }));
        }
    }

    TEST (MappingTransfer, ASlotOutsideTheLayoutHasAnEmptyRecord)
    {
        for (auto mode : { ControlMode::Mackie, ControlMode::UserHui })
        {
            auto model = modelIn (mode);

            // Slots run from 1 to 98, so 0 and 99 are the nearest numbers outside. Each must give
            // six zero bytes, in a mode of either protocol.
            for (int slot : { -1, 0, 99, 1000 })
                EXPECT_EQ (hex (recordAt (*model, slot)), hex (Record {})) << toText (mode) << ", slot " << slot;
        }
    }
} // namespace transfer_test

} // namespace keyloom
