/*
 * Tests how MappingReceiver turns a stream of MIDI messages into a ReceivedMapping or a reason for
 * refusal. A good transfer is a start, a header, 588 notes with one record byte each, and two end
 * messages; the tests build one, often damage it, and feed it to a new Receiver. That struct is
 * the context the receiver calls back, and it stores mappings and reasons in order for the checks.
 * The first end message equals the start message, so its meaning depends on how far the transfer
 * has come. The last test covers formatMappingTable alone.
 */
#include "MappingReceiver.h"
#include "TransferBuilder.h"
#include <gtest/gtest.h>

namespace keyloom
{

namespace test
{
    namespace
    {
        /** Feeds messages straight to a receiver and keeps what it reports. */
        struct Receiver : public UnitContext
        {
            // Passes the messages on in order. The tests check the lists as soon as this returns,
            // so the receiver has to report from within handle.
            void feed (const Messages& messages)
            {
                for (const auto& m : messages)
                    receiver.handle (m, *this);
            }

            void mappingReceived (const ReceivedMapping& mapping) override { mappings.push_back (mapping); }
            void rejected (const juce::String& reason) override { reasons.add (reason); }
            // Kept in the same list as the refusals, so a test can check that a broken transfer is
            // reported before the command that broke it.
            void upgradeModeRequested (int product) override { reasons.add ("enter command for product " + juce::String (product)); }

            // Only the upgrade-mode handler does these.
            void answer (int, int, int) override { ADD_FAILURE(); }
            void imageErased() override { ADD_FAILURE(); }
            void blockWritten (const juce::uint8*, int) override { ADD_FAILURE(); }
            void leaveUpgradeMode (int) override { ADD_FAILURE(); }
            void removePorts() override { ADD_FAILURE(); }

            MappingReceiver receiver;
            std::vector<ReceivedMapping> mappings;
            juce::StringArray reasons;
        };

        // With 3 as the last argument the first record byte is 0x03, sent as 9F 00 03. Reasons
        // expected below quote that message, so they depend on this value.
        const auto faulty = patternedMapping (156, 0, 1, 3);

        // Size 6 gives F0 41 11 11 11 F7. The size must be at least 3, because at 2 the closing F7
        // would overwrite the 0x41.
        juce::MidiMessage foreignSysEx (int size)
        {
            std::vector<juce::uint8> data ((size_t) size, 0x11);
            data.front() = 0xf0;
            data[1] = 0x41;
            data.back() = 0xf7;
            return juce::MidiMessage (data.data(), size);
        }
    } // namespace

    TEST (MappingReceiver, DecodesCompleteTransfersOfEveryHeader)
    {
        const ReceivedMapping cases[] = {
            patternedMapping (156, 0, 1, 0), // Vantor, Mcp, Mackie
            patternedMapping (156, 0, 2, 1), // Vantor, Mcp, Logic
            patternedMapping (156, 1, 3, 2), // Vantor, Hui, Pro Tools
            patternedMapping (161, 0, 4, 3), // Surel, Mcp, User Define
            patternedMapping (161, 1, 4, 4), // Surel, Hui, User Define
        };

        for (const auto& expected : cases)
        {
            SCOPED_TRACE ("product " + std::to_string (expected.product) + ", protocol " + std::to_string (expected.protocol)
                          + ", mode " + std::to_string (expected.mode));
            Receiver r;
            r.feed (transferOf (expected));

            ASSERT_EQ (r.mappings.size(), 1u);
            EXPECT_EQ (r.mappings[0], expected);
            EXPECT_TRUE (r.reasons.isEmpty()) << r.reasons.joinIntoString ("; ");
        }
    }

    TEST (MappingReceiver, JoinsEachRecordByteFromItsTwoNibbles)
    {
        // The first record of the factory Mackie mapping, as the program sends it.
        Messages messages { startMessage(), headerMessage (156, 0, 1) };
        // Each note carries one byte, high nibble first: 9F 00 09 gives 0x09, 9F 09 00 gives 0x90
        // and 9F 07 0F gives 0x7F. Six notes fill one slot.
        const Messages slot1 { bytes ({ 0x9f, 0x00, 0x09 }), bytes ({ 0x9f, 0x09, 0x00 }), bytes ({ 0x9f, 0x01, 0x08 }), bytes ({ 0x9f, 0x07, 0x0f }), bytes ({ 0x9f, 0x00, 0x00 }), bytes ({ 0x9f, 0x00, 0x00 }) };
        messages.insert (messages.end(), slot1.begin(), slot1.end());
        // Fills up to the two end messages. The added notes are 97 slots of six bytes, 582 in all,
        // and each joins to 0xFF.
        messages.resize (transferLength - 2, nibbleNote (0x0f, 0x0f));
        messages.push_back (startMessage());
        messages.push_back (end2Message());

        Receiver r;
        r.feed (messages);

        ASSERT_EQ (r.mappings.size(), 1u);
        EXPECT_EQ (r.mappings[0].recordOfSlot (1), (ReceivedMapping::Record { 0x09, 0x90, 0x18, 0x7f, 0x00, 0x00 }));
        EXPECT_EQ (r.mappings[0].recordOfSlot (2), (ReceivedMapping::Record { 0xff, 0xff, 0xff, 0xff, 0xff, 0xff }));
        EXPECT_EQ (r.mappings[0].recordOfSlot (98), (ReceivedMapping::Record { 0xff, 0xff, 0xff, 0xff, 0xff, 0xff }));
    }

    TEST (MappingReceiver, AStartRepeatedBeforeTheHeaderLosesNothing)
    {
        Receiver r;
        // Two starts now stand before the header. The second must be neither reported nor taken
        // for a wrong header.
        r.feed (withInserted (transferOf (faulty), 0, startMessage()));

        ASSERT_EQ (r.mappings.size(), 1u);
        EXPECT_EQ (r.mappings[0], faulty);
        EXPECT_TRUE (r.reasons.isEmpty()) << r.reasons.joinIntoString ("; ");
    }

    // Each faulty sequence comes between two good transfers: it must yield no mapping, report what was
    // wrong once, and leave the receiver ready for the next transfer.
    TEST (MappingReceiver, RefusesBrokenTransfersAndRecoversForTheNext)
    {
        // These two and faulty have different modes (4, 2 and 1), so a mapping wrongly accepted
        // from the faulty transfer cannot pass for a good one.
        const auto before = patternedMapping (161, 1, 4, 100);
        const auto after = patternedMapping (156, 0, 2, 200);
        const auto good = transferOf (faulty);
        const auto garbage = bytes ({ 0xb0, 0x07, 0x64 });

        struct Case
        {
            const char* name;
            Messages messages;
            std::vector<const char*> reasons;
        };

        // Positions in good count from 0, while reasons count from 1: firstRecordByteAt + 6 is
        // record byte 7, the first of slot 2. Where end messages are cut off, the next transfer
        // arrives in their place. So "both ends missing" takes the next start as end 1 and stops
        // at the header F0 1D 03 01 1C 00 02 7F F7, in which 1C is product 156 without its top
        // bit, 00 the protocol and 02 the mode. The transfer which that header belongs to must
        // still be accepted.
        const Case cases[] = {
            { "new start among the records", firstOf (good, firstRecordByteAt + 300), { "transfer cut short after 300 of 588 record bytes by EF 7F 7F" } },
            { "end 2 missing", withRemoved (good, end2At), { "end 2 missing, got EF 7F 7F" } },
            { "both ends missing", firstOf (good, end1At), { "end 2 missing, got F0 1D 03 01 1C 00 02 7F F7" } },
            { "end 1 repeated", withInserted (good, end1At, startMessage()), { "end 2 missing, got EF 7F 7F" } },
            { "end 2 without end 1", withRemoved (good, end1At), { "end 1 missing, got 9E 7F 7F" } },
            { "one record byte too many", withInserted (good, end1At, nibbleNote (0, 0)), { "end 1 missing, got 9F 00 00" } },
            { "records before a header", withRemoved (good, headerAt), { "header missing, got 9F 00 03" } },
            { "records without start or header", withRemoved (good, 0, 2), { "9F 00 03 outside a transfer" } },
            { "end 2 alone", { end2Message() }, { "9E 7F 7F outside a transfer" } },
            { "high nibble of 0x10", withReplaced (good, firstRecordByteAt + 6, nibbleNote (0x10, 0)), { "record byte 7 (slot 2) is not two nibbles: 9F 10 00" } },
            { "low nibble of 0x7F", withReplaced (good, end1At - 1, nibbleNote (0, 0x7f)), { "record byte 588 (slot 98) is not two nibbles: 9F 00 7F" } },
            { "garbage before", { garbage, bytes ({ 0xc5, 0x03 }), foreignSysEx (6), nibbleNote (1, 2) }, { "B0 07 64 outside a transfer" } },
            { "garbage among the records", withInserted (good, firstRecordByteAt + 100, garbage), { "transfer cut short after 100 of 588 record bytes by B0 07 64" } },
            { "note on another channel among the records", withInserted (good, firstRecordByteAt + 5, bytes ({ 0x9e, 0x01, 0x02 })), { "cut short after 5 of 588 record bytes by 9E 01 02" } },
            { "long foreign SysEx among the records", withInserted (good, firstRecordByteAt + 10, foreignSysEx (300)), { "cut short after 10 of 588 record bytes by F0 41 11 11 11 11 11 11 11 ... (300 bytes)" } },
            { "foreign SysEx for the header", withReplaced (good, headerAt, foreignSysEx (6)), { "header missing, got F0 41 11 11 11 F7" } },
            { "header cut short", withReplaced (good, headerAt, bytes ({ 0xf0, 0x1d, 0x03, 0x01, 0x1c, 0x00, 0x01, 0xf7 })), { "header missing" } },
            { "header without its 7F", withReplaced (good, headerAt, bytes ({ 0xf0, 0x1d, 0x03, 0x01, 0x1c, 0x00, 0x01, 0x00, 0xf7 })), { "header missing" } },
            { "header of another maker", withReplaced (good, headerAt, bytes ({ 0xf0, 0x1e, 0x03, 0x01, 0x1c, 0x00, 0x01, 0x7f, 0xf7 })), { "header missing" } },
            { "header with protocol 2", withReplaced (good, headerAt, headerMessage (156, 2, 1)), { "header with invalid protocol 2 or mode 1" } },
            { "header with mode 0", withReplaced (good, headerAt, headerMessage (156, 0, 0)), { "header with invalid protocol 0 or mode 0" } },
            { "header with mode 5", withReplaced (good, headerAt, headerMessage (161, 1, 5)), { "header with invalid protocol 1 or mode 5" } },
            { "lone SysEx start byte", { bytes ({ 0xf0 }) }, { "F0 outside a transfer" } },
            { "enter-upgrade command", { startMessage(), enterUpgradeMessage (156) }, { "enter command for product 156" } },
            { "enter-upgrade command among the records", withInserted (good, firstRecordByteAt + 50, enterUpgradeMessage (161)), { "cut short after 50 of 588 record bytes by F0 1D 03 01 21 00 7F 7F F7", "enter command for product 161" } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            Receiver r;
            // What is left of a refused transfer, such as its other notes and both ends, still
            // reaches the receiver before the next start. It must add no reason, though the first
            // end looks like a new start.
            r.feed (joined ({ transferOf (before), c.messages, transferOf (after) }));

            ASSERT_EQ (r.mappings.size(), 2u);
            EXPECT_EQ (r.mappings[0], before);
            EXPECT_EQ (r.mappings[1], after);

            // The loop below uses one index for both lists, so the counts must match first. This
            // also catches a second report of the same fault.
            ASSERT_EQ (r.reasons.size(), (int) c.reasons.size()) << r.reasons.joinIntoString ("; ");

            for (int i = 0; i < r.reasons.size(); ++i)
                EXPECT_TRUE (r.reasons[i].contains (c.reasons[(size_t) i])) << r.reasons[i];
        }
    }

    TEST (MappingReceiver, FormatsAMappingAsATable)
    {
        auto mapping = patternedMapping (156, 0, 1, 0);
        // records counts from 0 and slots from 1, so these are slots 1 and 98, the first and last
        // rows.
        mapping.records[0] = { 0x09, 0x90, 0x18, 0x7f, 0x00, 0x00 };
        mapping.records[97] = { 0x0e, 0xe8, 0x00, 0x00, 0x00, 0x00 };

        // Without trimEnd, a closing line break would count as one more, empty line.
        const auto lines = juce::StringArray::fromLines (formatMappingTable (mapping).trimEnd());

        // Four lines come before the rows, so slot n is at lines[3 + n], and slot 98 at
        // lines[101].
        ASSERT_EQ (lines.size(), 4 + ReceivedMapping::recordCount);
        EXPECT_EQ (lines[0], "Product:  156 (Vantor)");
        EXPECT_EQ (lines[1], "Protocol: 0 (Mcp)");
        EXPECT_EQ (lines[2], "Mode:     1 (Mackie)");
        EXPECT_EQ (lines[4], "   1  09 90 18 7F 00 00");
        EXPECT_EQ (lines[4 + 97], "  98  0E E8 00 00 00 00");

        mapping.product = 161;
        mapping.protocol = 1;
        mapping.mode = 4;
        const auto surel = juce::StringArray::fromLines (formatMappingTable (mapping));
        EXPECT_EQ (surel[0], "Product:  161 (Surel)");
        EXPECT_EQ (surel[1], "Protocol: 1 (Hui)");
        EXPECT_EQ (surel[2], "Mode:     4 (User Define)");
    }
} // namespace test

} // namespace keyloom
