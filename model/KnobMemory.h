#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace keyloom
{

// The rotation value (data2) last chosen for each knob, remembered apart for knob or jog controller
// numbers and for any other message, so that switching a knob's message back restores its choice.
// Pairs 0..7 belong to the knobs 65..72, pair 8 to every other control.
class KnobMemory
{
public:
    static constexpr int pairCount = 9;

    KnobMemory() { reset(); }

    // Every pair back to 64 for controller numbers and 127 otherwise.
    void reset();

    static int pairOf (int controlId);

    // 16..23 and 60: the numbers of the knob and jog controllers.
    static bool isKnobOrJogController (int data1);

    // The data2 remembered for a control whose message has the number data1.
    int get (int controlId, int data1) const;

    // Refuses a data2 outside 0..127.
    bool set (int controlId, int data1, int data2);

    bool operator== (const KnobMemory& other) const { return pairs == other.pairs; }
    bool operator!= (const KnobMemory& other) const { return pairs != other.pairs; }

private:
    static int columnOf (int data1) { return isKnobOrJogController (data1) ? 0 : 1; }

    std::array<std::array<std::uint8_t, 2>, pairCount> pairs;
};

} // namespace keyloom
