#pragma once

#include "MappingRecords.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <chrono>
#include <vector>

namespace keyloom
{

// One hand-over to the output port, and the pause the unit needs before the next one.
struct TransferBatch
{
    enum class Delivery
    {
        singleMessage, // sendMessageNow
        block // sendBlockOfMessagesNow, through a MidiBuffer
    };

    Delivery delivery = Delivery::block;
    std::vector<juce::MidiMessage> messages;
    std::chrono::milliseconds waitAfter { 0 };
    int slot = 0; // the slot of the record the bytes belong to; 0 for the other messages
};

// Everything one transfer of the current mode's mapping sends, in order: the start message, the
// header, the record bytes as nibble notes and the two end messages.
struct TransferPlan
{
    int productId = 0; // the model named in the header
    std::vector<TransferBatch> batches;
};

// 1 start + 1 header + 588 record bytes + 2 end messages.
constexpr int transferMessageCount = 2 + mappingRecordCount * MappingRecord::size + 2;

// What a transfer of the model's current mapping sends; changes nothing.
TransferPlan buildTransferPlan (const OrbiqPlus& model);

// The raw bytes of every message of the plan, in order (1,782 for a whole mapping).
juce::MemoryBlock transferBytes (const TransferPlan& plan);
juce::MemoryBlock transferBytes (const OrbiqPlus& model);

// The sum of the plan's waits: no transfer can be faster.
std::chrono::milliseconds totalWait (const TransferPlan& plan);

} // namespace keyloom
