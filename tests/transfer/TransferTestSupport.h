#pragma once

#include "MapTree.h"
#include "MappingTransfer.h"
#include "OrbiqPlus.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace keyloom
{

// Expected transfers written out by hand, so that the sender is checked against the wire format
// and not against itself.
namespace transfer_test
{
    using Bytes = std::vector<int>;
    using Record = std::array<int, 6>;

    // How a record's bytes are grouped into hand-overs: V = 1, 1, 1, 1, then 2 followed by 1 ms;
    // P = 2, 2, 2, each followed by 1 ms; S = six single bytes, no waits.
    enum class Pace
    {
        V,
        P,
        S
    };

    struct SlotRecord
    {
        int slot;
        Record bytes;
        Pace pace;
    };

    using MappingTable = std::vector<SlotRecord>;

    inline Bytes rawBytes (const juce::MidiMessage& message)
    {
        return Bytes (message.getRawData(), message.getRawData() + message.getRawDataSize());
    }

    inline std::vector<Bytes> rawBytes (const std::vector<juce::MidiMessage>& messages)
    {
        std::vector<Bytes> result;

        for (const auto& m : messages)
            result.push_back (rawBytes (m));

        return result;
    }

    inline std::string hex (const Bytes& bytes)
    {
        return juce::String::toHexString (std::vector<juce::uint8> (bytes.begin(), bytes.end()).data(), (int) bytes.size()).toStdString();
    }

    const Bytes start { 0xEF, 0x7F, 0x7F };
    const Bytes end1 { 0xEF, 0x7F, 0x7F };
    const Bytes end2 { 0x9E, 0x7F, 0x7F };

    inline Bytes header (int p1, int p2, int protocol, int mode)
    {
        return { 0xF0, 0x1D, 0x03, p1, p2, protocol, mode, 0x7F, 0xF7 };
    }

    inline Bytes nibbleNote (int byte)
    {
        return { 0x9F, byte >> 4, byte & 0x0F };
    }

    struct ExpectedBatch
    {
        int slot; // 0 for the start, header and end messages
        std::vector<Bytes> messages;
        int waitMs;
    };

    // The batches of one record.
    inline std::vector<ExpectedBatch> recordBatches (const SlotRecord& row)
    {
        auto note = [&] (int i)
        { return nibbleNote (row.bytes[(size_t) i]); };

        std::vector<ExpectedBatch> batches;

        switch (row.pace)
        {
            case Pace::V:
                for (int i = 0; i < 4; ++i)
                    batches.push_back ({ row.slot, { note (i) }, 0 });

                batches.push_back ({ row.slot, { note (4), note (5) }, 1 });
                break;
            case Pace::P:
                for (int i = 0; i < 6; i += 2)
                    batches.push_back ({ row.slot, { note (i), note (i + 1) }, 1 });
                break;
            case Pace::S:
                for (int i = 0; i < 6; ++i)
                    batches.push_back ({ row.slot, { note (i) }, 0 });
                break;
        }

        return batches;
    }

    // The batches a whole transfer consists of, from a header and the 98 records by hand.
    inline std::vector<ExpectedBatch> expectedBatches (const Bytes& headerBytes, const MappingTable& table)
    {
        std::vector<ExpectedBatch> batches { { 0, { start }, 0 }, { 0, { headerBytes }, 2 } };

        for (const auto& row : table)
            for (auto& batch : recordBatches (row))
                batches.push_back (std::move (batch));

        batches.push_back ({ 0, { end1 }, 0 });
        batches.push_back ({ 0, { end2 }, 0 });
        return batches;
    }

    // Compares the batches a plan gives one slot with those of the record by hand.
    inline void expectRecordInPlan (const TransferPlan& plan, const SlotRecord& row)
    {
        SCOPED_TRACE ("slot " + std::to_string (row.slot));
        std::vector<ExpectedBatch> actual;

        for (const auto& batch : plan.batches)
            if (batch.slot == row.slot)
                actual.push_back ({ batch.slot, rawBytes (batch.messages), (int) batch.waitAfter.count() });

        auto expected = recordBatches (row);
        ASSERT_EQ (actual.size(), expected.size());

        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ (actual[i].messages, expected[i].messages) << "batch " << i;
            EXPECT_EQ (actual[i].waitMs, expected[i].waitMs) << "batch " << i;
        }
    }

    // Start (3) + header (9) + 588 nibble notes (3 each) + two ends (3 each).
    constexpr size_t exportSize = 1782;
    constexpr size_t firstRecordByteAt = 12;

    // The records carried by exported bytes, after checking that every record byte is a nibble note.
    inline std::vector<Record> recordsOf (const juce::MemoryBlock& bytes)
    {
        std::vector<Record> records;

        if (bytes.getSize() != exportSize)
        {
            ADD_FAILURE() << "an export of " << bytes.getSize() << " bytes";
            return records;
        }

        auto* data = static_cast<const juce::uint8*> (bytes.getData());

        for (size_t r = 0; r < 98; ++r)
        {
            Record record {};

            for (size_t i = 0; i < 6; ++i)
            {
                auto* note = data + firstRecordByteAt + 3 * (6 * r + i);
                EXPECT_EQ (note[0], 0x9F) << "record byte " << i << " of slot " << r + 1;
                EXPECT_LT (note[1], 16);
                EXPECT_LT (note[2], 16);
                record[i] = note[1] << 4 | note[2];
            }

            records.push_back (record);
        }

        return records;
    }

    inline std::string hex (const Record& record)
    {
        return hex (Bytes (record.begin(), record.end()));
    }

    // A fresh model with a mode made current, as the editor's mode picker does it.
    inline std::unique_ptr<OrbiqPlus> modelIn (ControlMode mode)
    {
        auto model = OrbiqPlus::createDetached();
        model->setCurrentMode (mode);
        model->refreshProtocol();
        return model;
    }

    inline void setProperty (OrbiqPlus& model, int id, const juce::Identifier& property, int value)
    {
        model.getControl (id).setProperty (property, value, nullptr);
    }

    // The factory mappings, by hand from the factory tables (see the comments for the derivations).
    const MappingTable& mackieFactory();
    const MappingTable& userHuiFactory();
} // namespace transfer_test

} // namespace keyloom
