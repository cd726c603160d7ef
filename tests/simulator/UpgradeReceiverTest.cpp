/*
 * Feeds an UpgradeReceiver with firmware-upgrade packets and records what it does through the
 * UnitContext callbacks. Helpers build a packet byte by byte, add the checksum and turn each byte
 * into a nibble note; commands get a start message in front, blocks do not. A whole upgrade runs
 * connect, erase, blocks numbered from 0, then the closing command. The refusal test breaks one
 * step at a time and then checks that a fresh connect, erase and block still succeed on the same
 * receiver.
 */
#include "UpgradeReceiver.h"
#include "TransferBuilder.h"

#include <gtest/gtest.h>
#include <numeric>

namespace keyloom
{

namespace test
{
    namespace
    {
        using Bytes = std::vector<juce::uint8>;

        /** A packet with its frame and its checksum, written out independently of the program. */
        Bytes packet (Bytes body)
        {
            // Ten lead-in bytes of 55 open the frame. With the four bytes after them and the
            // checksum, a command packet is 17 bytes long and a block packet 530.
            Bytes bytes (10, 0x55);
            bytes.insert (bytes.end(), { 0x1d, 0x03, 0x00, 0x49 });
            bytes.insert (bytes.end(), body.begin(), body.end());
            // The low eight bits of the sum of all bytes before it, frame included. For command 7F
            // with argument 0: 850 + 105 + 127 = 1082, which leaves 3A.
            bytes.push_back ((juce::uint8) std::accumulate (bytes.begin(), bytes.end(), 0u));
            return bytes;
        }

        Bytes command (juce::uint8 code, juce::uint8 argument) { return packet ({ code, argument }); }

        Bytes block (juce::uint8 sequence, juce::uint8 fill)
        {
            // Code 01, the sequence number and a zero come before the 512 data bytes. One fill
            // value per block makes its place in the image easy to check.
            Bytes body { 0x01, sequence, 0x00 };
            body.insert (body.end(), 512, fill);
            return packet (body);
        }

        Messages notes (const Bytes& bytes)
        {
            Messages messages;

            for (auto b : bytes)
                messages.push_back (nibbleNote (b >> 4, b & 0x0f));

            return messages;
        }

        // An empty argument gives the start message alone, which the cut-short case uses to
        // interrupt a pending packet.
        Messages withAttention (const Bytes& bytes) { return joined ({ { startMessage() }, notes (bytes) }); }

        // Stands in for the simulated unit: the receiver's callbacks end up in plain fields that
        // the tests compare. Callbacks that have no place in an upgrade fail the test when they
        // are called.
        struct Unit : public UnitContext
        {
            void feed (const Messages& messages)
            {
                for (const auto& m : messages)
                    receiver.handle (m, *this);
            }

            void mappingReceived (const ReceivedMapping&) override { ADD_FAILURE(); }
            void rejected (const juce::String& reason) override { reasons.add (reason); }
            void upgradeModeRequested (int) override { ADD_FAILURE(); }
            void answer (int note, int velocity, int) override { answers.push_back ({ note, velocity }); }
            // Clearing on erase matters for the refusal test: its final image must hold just the
            // one block sent after the last erase.
            void imageErased() override { image.clear(); }
            void blockWritten (const juce::uint8* bytes, int size) override { image.insert (image.end(), bytes, bytes + size); }
            void leaveUpgradeMode (int) override { left = true; }
            void removePorts() override { ADD_FAILURE(); }

            UpgradeReceiver receiver;
            juce::StringArray reasons;
            std::vector<std::pair<int, int>> answers;
            Bytes image;
            bool left = false;
        };

        // Velocities of an answer; its note is the code of the command answered.
        constexpr int ok = 0x01, error = 0x7f;
    } // namespace

    TEST (UpgradeReceiver, TakesAWholeUpgradeAndAnswersEachPacket)
    {
        Unit unit;
        unit.feed (joined ({ withAttention (command (0x7f, 0)), withAttention (command (0x00, 0x70)), notes (block (0, 0xa1)), notes (block (1, 0xb2)), withAttention (command (0x02, 0)) }));

        EXPECT_EQ (unit.reasons, juce::StringArray());
        // One answer for each packet, in packet order. Both blocks answer with code 01, so the
        // sequence number does not appear.
        EXPECT_EQ (unit.answers, (std::vector<std::pair<int, int>> { { 0x7f, ok }, { 0x00, ok }, { 0x01, ok }, { 0x01, ok }, { 0x02, ok } }));
        // Two blocks of 512 bytes, appended in the order of their sequence numbers.
        ASSERT_EQ (unit.image.size(), 1024u);
        EXPECT_EQ (unit.image.front(), 0xa1);
        EXPECT_EQ (unit.image.back(), 0xb2);
        EXPECT_TRUE (unit.left);
    }

    TEST (UpgradeReceiver, RefusesBrokenPacketsAndGoesOnWithTheNext)
    {
        const auto connectAndErase = joined ({ withAttention (command (0x7f, 0)), withAttention (command (0x00, 0x70)) });
        auto badChecksum = block (0, 0x10);
        // Flipping one bit guarantees a wrong checksum whatever the right one is.
        badChecksum.back() ^= 1;
        auto brokenFrame = block (0, 0x10);
        brokenFrame[3] = 0x54;
        auto badCommand = command (0x7f, 0);
        // One above the correct 3A, so the reason text can name both values.
        badCommand.back() = 0x3b;
        auto cutShort = Bytes (10, 0x55);
        cutShort.push_back (0x1d);

        // The messages in before bring a new receiver to the state the case needs, and broken then
        // holds the single fault. The reason is only a part of the text expected.
        const struct
        {
            const char* name;
            Messages before, broken;
            const char* reason;
            std::optional<int> errorFor; // the command whose error answer the unit gives, if any
        } cases[] = {
            { "erase before connect", {}, withAttention (command (0x00, 0x70)), "erase before connect", 0x00 },
            { "another erase mode", withAttention (command (0x7f, 0)), withAttention (command (0x00, 0x71)), "erase mode 71, expected 70", 0x00 },
            { "block before erase", withAttention (command (0x7f, 0)), notes (block (0, 0x10)), "block before erase", 0x01 },
            { "sequence number skipped", connectAndErase, notes (block (1, 0x10)), "block sequence number 1, expected 0", 0x01 },
            { "block checksum", connectAndErase, notes (badChecksum), "block 0 checksum", 0x01 },
            { "command checksum", {}, withAttention (badCommand), "command packet checksum 3B, expected 3A", 0x7f },
            { "frame broken", connectAndErase, notes (brokenFrame), "packet byte 3 is 54, expected 55", std::nullopt },
            { "unknown command", {}, withAttention (command (0x05, 0)), "unknown command 05", std::nullopt },
            { "not a nibble", connectAndErase, { nibbleNote (5, 5), nibbleNote (0x10, 0) }, "9F 10 00 in firmware-upgrade mode", std::nullopt },
            { "cut short", {}, joined ({ withAttention (cutShort), withAttention (Bytes()) }), "packet cut short after 11 bytes", std::nullopt },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            Unit unit;
            unit.feed (c.before);
            // Answers to the preparation are counted here so that they can be left out of the
            // comparison below.
            const auto answered = unit.answers.size();
            unit.feed (c.broken);

            // One fault gives one reason, even when the rest of the packet still arrives: the
            // broken frame fails at byte 3 with 526 bytes to follow.
            ASSERT_EQ (unit.reasons.size(), 1) << unit.reasons.joinIntoString ("; ");
            EXPECT_TRUE (unit.reasons[0].contains (c.reason)) << unit.reasons[0];

            using Answers = std::vector<std::pair<int, int>>;
            const Answers errors (unit.answers.begin() + (long) answered, unit.answers.end());
            const auto expectedErrors = c.errorFor.has_value() ? Answers { { *c.errorFor, error } } : Answers {};
            EXPECT_EQ (errors, expectedErrors);

            // The unit takes the next good packets as usual.
            unit.feed (joined ({ withAttention (command (0x7f, 0)), withAttention (command (0x00, 0x70)), notes (block (0, 0x20)) }));
            // Sequence number 0 is accepted again because the new erase restarts the numbering.
            EXPECT_EQ (unit.answers.back(), std::make_pair (0x01, ok));
            EXPECT_EQ (unit.image, Bytes (512, 0x20));
        }
    }
} // namespace test

} // namespace keyloom
