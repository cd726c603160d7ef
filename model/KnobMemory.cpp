/*
 * Keeps rotation values in a table where get and set pick the cell through the same pairOf and
 * columnOf.
 */
#include "KnobMemory.h"

namespace keyloom
{

void KnobMemory::reset()
{
    for (auto& pair : pairs)
        pair = { 64, 127 };
}

int KnobMemory::pairOf (int controlId)
{
    auto knob = controlId - 65;
    // Id 72 gives 7, while 64 and 73 fall to the shared pair 8.
    return knob >= 0 && knob < pairCount - 1 ? knob : pairCount - 1;
}

bool KnobMemory::isKnobOrJogController (int data1)
{
    return (data1 >= 16 && data1 <= 23) || data1 == 60;
}

int KnobMemory::get (int controlId, int data1) const
{
    return pairs[(std::size_t) pairOf (controlId)][(std::size_t) columnOf (data1)];
}

bool KnobMemory::set (int controlId, int data1, int data2)
{
    // Tested before the cast below, which would turn 256 into 0.
    if (data2 < 0 || data2 > 127)
        return false;

    pairs[(std::size_t) pairOf (controlId)][(std::size_t) columnOf (data1)] = (std::uint8_t) data2;
    return true;
}

} // namespace keyloom
