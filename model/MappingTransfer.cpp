/*
 * Lays out a whole mapping transfer in advance and sends nothing itself. buildTransferPlan takes
 * the current mode's records, cuts each into groups of bytes by its pacing and puts the start,
 * header and end messages around them. The batches must be played in order with their waits, since
 * the unit needs those pauses. transferBytes and totalWait only read a finished plan.
 */
#include "MappingTransfer.h"

namespace keyloom
{

namespace
{
    using std::chrono::milliseconds;

    constexpr milliseconds afterHeader { 2 };
    constexpr milliseconds afterPacedBatch { 1 };

    // Record bytes travel as notes on channel 16 carrying the high and the low nibble.
    constexpr int nibbleNoteStatus = 0x9F;

    juce::MidiMessage startMessage() { return juce::MidiMessage (0xEF, 0x7F, 0x7F); }
    juce::MidiMessage firstEndMessage() { return startMessage(); }
    juce::MidiMessage secondEndMessage() { return juce::MidiMessage (0x9E, 0x7F, 0x7F); }

    // A SysEx message, whose bytes between 0xF0 and 0xF7 must stay below 0x80. The product id is
    // therefore cut into two 7-bit halves, high half first: an id of 300 would travel as 2 and 44.
    juce::MidiMessage headerMessage (int productId, ControlMode mode)
    {
        const auto p1 = static_cast<juce::uint8> ((productId >> 7) & 0x7F);
        const auto p2 = static_cast<juce::uint8> (productId & 0x7F);
        const auto protocol = static_cast<juce::uint8> (isHuiMode (mode) ? 1 : 0);
        // Numbers start at 1 and stop at UserMcp's: Logic, at 1, sends 2, while the mode values 3
        // (UserMcp) and 4 both send 4.
        const auto modeNumber = static_cast<juce::uint8> (juce::jmin (static_cast<int> (mode), static_cast<int> (ControlMode::UserMcp)) + 1);

        const juce::uint8 bytes[] = { 0xF0, 0x1D, 0x03, p1, p2, protocol, modeNumber, 0x7F, 0xF7 };

        return juce::MidiMessage (bytes, (int) sizeof (bytes));
    }

    // A MIDI data byte holds only 7 bits, so a full record byte needs two nibbles: 0xB0 travels as
    // 9F 0B 00.
    juce::MidiMessage nibbleNote (std::uint8_t byte)
    {
        return juce::MidiMessage (nibbleNoteStatus, byte >> 4, byte & 0x0F);
    }

    // Byte ranges [first, last) of a record that share one hand-over, and whether a wait follows.
    struct ByteGroup
    {
        int first;
        int last;
        bool paced;
    };

    using Grouping = std::vector<ByteGroup>;

    // Each grouping covers bytes 0..5 once and in order, so the pacing changes batches and waits
    // but not the bytes sent: 5 batches and 1 ms, 3 batches and 3 ms, or 6 batches and no wait.
    // The lists are static because a reference to them is returned.
    const Grouping& groupingOf (RecordPacing pacing)
    {
        static const Grouping valuedButton { { 0, 1, false }, { 1, 2, false }, { 2, 3, false }, { 3, 4, false }, { 4, 6, true } };
        static const Grouping pairsWithWaits { { 0, 2, true }, { 2, 4, true }, { 4, 6, true } };
        static const Grouping singleBytes { { 0, 1, false }, { 1, 2, false }, { 2, 3, false }, { 3, 4, false }, { 4, 5, false }, { 5, 6, false } };

        switch (pacing)
        {
            case RecordPacing::valuedButton:
                return valuedButton;
            case RecordPacing::pairsWithWaits:
                return pairsWithWaits;
            case RecordPacing::singleBytes:
                break;
        }

        return singleBytes;
    }

    void addRecord (std::vector<TransferBatch>& batches, const MappingRecord& record, int slot)
    {
        for (const auto& group : groupingOf (record.pacing))
        {
            TransferBatch batch;
            batch.delivery = TransferBatch::Delivery::block;
            batch.waitAfter = group.paced ? afterPacedBatch : milliseconds (0);
            batch.slot = slot;

            for (int i = group.first; i < group.last; ++i)
                batch.messages.push_back (nibbleNote (record.bytes[(size_t) i]));

            batches.push_back (std::move (batch));
        }
    }

    TransferBatch single (const juce::MidiMessage& message, milliseconds waitAfter = milliseconds (0))
    {
        return { TransferBatch::Delivery::singleMessage, { message }, waitAfter, 0 };
    }
} // namespace

TransferPlan buildTransferPlan (const OrbiqPlus& model)
{
    TransferPlan plan;
    plan.productId = model.getProductId();

    plan.batches.push_back (single (startMessage()));
    plan.batches.push_back (single (headerMessage (plan.productId, model.getCurrentMode()), afterHeader));

    // A record does not carry its slot number, so this counter runs beside the records from 1 to
    // 98 and relies on their slot order.
    auto slot = firstRecordSlot;

    for (const auto& record : mappingRecords (model))
        addRecord (plan.batches, record, slot++);

    plan.batches.push_back (single (firstEndMessage()));
    plan.batches.push_back (single (secondEndMessage()));
    return plan;
}

// Waits and batch borders leave no trace here. A whole mapping gives 3 + 9 + 588 * 3 + 3 + 3 =
// 1782 bytes.
juce::MemoryBlock transferBytes (const TransferPlan& plan)
{
    juce::MemoryBlock bytes;

    for (const auto& batch : plan.batches)
        for (const auto& message : batch.messages)
            bytes.append (message.getRawData(), (size_t) message.getRawDataSize());

    return bytes;
}

juce::MemoryBlock transferBytes (const OrbiqPlus& model)
{
    return transferBytes (buildTransferPlan (model));
}

std::chrono::milliseconds totalWait (const TransferPlan& plan)
{
    milliseconds sum { 0 };

    for (const auto& batch : plan.batches)
        sum += batch.waitAfter;

    return sum;
}

} // namespace keyloom
