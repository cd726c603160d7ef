#pragma once

#include "OrbiqPlus.h"

#include <array>
#include <cstdint>

namespace keyloom
{

// How the six bytes of a record are handed to the port: the unit needs pauses after some of them.
enum class RecordPacing
{
    valuedButton, // bytes 1..4 one by one, then 5 and 6 together, followed by 1 ms
    pairsWithWaits, // bytes 1-2, 3-4 and 5-6 together, each pair followed by 1 ms
    singleBytes // every byte on its own, no waits
};

// The six bytes that tell the unit what one slot of its layout sends.
struct MappingRecord
{
    static constexpr int size = 6;

    std::array<std::uint8_t, size> bytes {};
    RecordPacing pacing = RecordPacing::singleBytes;
};

// A mapping travels as one record for each slot 1..98, in slot order.
constexpr int firstRecordSlot = 1;
constexpr int lastRecordSlot = 98;
constexpr int mappingRecordCount = lastRecordSlot - firstRecordSlot + 1;

// The control whose record a slot carries, the jog wheel's two directions at their layer-0 slots
// (80 and 79); 0 for a slot of no control (the free slots 49..57).
int controlAtSlot (int slot);

// The record of a slot in the current mode's mapping; an all-zero record for a slot outside 1..98.
MappingRecord mappingRecord (const OrbiqPlus& model, int slot);

// The records of slots 1..98, in order.
std::array<MappingRecord, mappingRecordCount> mappingRecords (const OrbiqPlus& model);

} // namespace keyloom
