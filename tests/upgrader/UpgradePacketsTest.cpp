/*
 * Pins down, byte for byte, the MIDI messages and packets used for an upgrade. Short messages are
 * compared with literal bytes; data packets are checked field by field against a generated image,
 * with each block's start, length and checksum worked out again in the test. A data packet has 530
 * bytes: 17 before the data, 512 of image or padding, and one checksum.
 */
#include "UpgradePackets.h"

#include <gtest/gtest.h>
#include <numeric>

namespace keyloom
{

namespace test
{
    namespace
    {
        std::vector<juce::uint8> bytesOf (const juce::MidiMessage& message)
        {
            return { message.getRawData(), message.getRawData() + message.getRawDataSize() };
        }

        /** An image whose bytes differ from block to block and from the padding. */
        std::vector<juce::uint8> imageOf (int size)
        {
            std::vector<juce::uint8> image ((size_t) size);

            // 512 * 7 is a multiple of 256, so i * 7 alone would give each block the same bytes; i
            // / 512 shifts them by one per block. Byte 0 is 1, and byte 512 is 3584 + 1 + 1 =
            // 3586, cut to 2, so a packet cut from a neighbouring block is noticed.
            for (size_t i = 0; i < image.size(); ++i)
                image[i] = (juce::uint8) (i * 7 + i / 512 + 1);

            return image;
        }
    } // namespace

    TEST (UpgradePackets, EnterCommandsNameTheProduct)
    {
        using Bytes = std::vector<juce::uint8>;
        EXPECT_EQ (bytesOf (attentionMessage()), Bytes ({ 0xef, 0x7f, 0x7f }));

        const auto vantor = enterCommands (vantorProduct);
        ASSERT_EQ (vantor.size(), 1u);
        EXPECT_EQ (bytesOf (vantor[0]), Bytes ({ 0xf0, 0x1d, 0x03, 0x01, 0x1c, 0x00, 0x7f, 0x7f, 0xf7 }));

        const auto surel = enterCommands (surelProduct);
        ASSERT_EQ (surel.size(), 1u);
        EXPECT_EQ (bytesOf (surel[0]), Bytes ({ 0xf0, 0x1d, 0x03, 0x01, 0x21, 0x00, 0x7f, 0x7f, 0xf7 }));
    }

    TEST (UpgradePackets, CommandPacketsCarryCommandArgumentAndChecksum)
    {
        const struct
        {
            UpgradeCommand command;
            // The checksums are literals, so they also pin the command's value, which the expected
            // packet takes from the enum. Raising the erase argument from 0x70 to 0x71 raises the
            // checksum from 0x2b to 0x2c.
            juce::uint8 argument, checksum;
        } cases[] = {
            { UpgradeCommand::connect, 0x00, 0x3a },
            { UpgradeCommand::erase, 0x70, 0x2b },
            { UpgradeCommand::reset, 0x00, 0xbd },
            { UpgradeCommand::erase, 0x71, 0x2c },
        };

        for (const auto& c : cases)
        {
            const auto packet = commandPacket (c.command, c.argument);
            const CommandPacket expected { 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x1d, 0x03, 0x00, 0x49, (juce::uint8) c.command, c.argument, c.checksum };
            EXPECT_EQ (packet, expected) << (int) c.command;
        }

        // The byte is split into its high and low halves, 0x0a and 0x05, because a MIDI data byte
        // holds just seven bits.
        EXPECT_EQ (bytesOf (nibbleNote (0xa5)), std::vector<juce::uint8> ({ 0x9f, 0x0a, 0x05 }));
    }

    TEST (UpgradePackets, DataPacketsCutTheImageIntoNumberedBlocksPaddedWithZeros)
    {
        // 512 fills one block exactly; 1025 gives (1025 + 511) / 512 = 3 blocks, the last with one
        // image byte and 511 zeros; the third size is one below the limit.
        for (int size : { 512, 1025, imageSizeLimit - 1 })
        {
            SCOPED_TRACE (size);
            const auto image = imageOf (size);
            const auto blocks = blockCount (size);
            EXPECT_EQ (blocks, (size + 511) / 512);

            for (int block = 0; block < blocks; ++block)
            {
                const auto packet = dataPacket (image.data(), size, block, (juce::uint8) block);
                const auto start = (size_t) block * 512;
                const auto count = std::min<size_t> (512, image.size() - start);

                ASSERT_TRUE (std::all_of (packet.begin(), packet.begin() + 10, [] (auto b)
                                          { return b == 0x55; }));
                ASSERT_EQ (packet[10], 0x1d);
                ASSERT_EQ (packet[13], 0x49);
                ASSERT_EQ (packet[14], 0x01);
                // The number is a single byte and wraps, so block 256 would carry 0 again.
                ASSERT_EQ (packet[15], block % 256) << "block " << block;
                ASSERT_EQ (packet[16], 0x00);
                ASSERT_TRUE (std::equal (image.begin() + (long) start, image.begin() + (long) (start + count), packet.begin() + 17)) << "block " << block;
                // For a full block this range is empty, and all_of is then true.
                ASSERT_TRUE (std::all_of (packet.begin() + 17 + (long) count, packet.end() - 1, [] (auto b)
                                          { return b == 0; }))
                    << "block " << block;
                // The sum covers every byte before the checksum, the ten 0x55 included, and keeps
                // its low eight bits.
                ASSERT_EQ (packet[529], (juce::uint8) std::accumulate (packet.begin(), packet.end() - 1, 0u)) << "block " << block;
            }
        }
    }
} // namespace test

} // namespace keyloom
