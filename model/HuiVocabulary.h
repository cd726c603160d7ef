#pragma once

#include "ControlTypes.h"

#include <cstdint>

namespace keyloom
{

// A Hui message as two bytes: for buttons a zone and 0x40 plus a port, for knobs and faders a
// controller and a channel number.
struct HuiPair
{
    std::uint8_t first = 0;
    std::uint8_t second = 0;

    constexpr bool operator== (const HuiPair& other) const { return first == other.first && second == other.second; }
    constexpr bool operator!= (const HuiPair& other) const { return ! operator== (other); }
};

//==============================================================================
// The Hui vocabulary of each kind: 101 button pairs, 8 knob pairs, 2 jog pairs and 18 fader pairs,
// which the master fader shares. Out-of-range lookups give the pair (0, 0) and the empty name.
int huiPairCount (ControlKind kind);
HuiPair huiPair (ControlKind kind, int position);
juce::String huiPairName (ControlKind kind, int position);

// Position of a pair in the vocabulary of a kind: the first pair equal in both bytes, for a knob the
// first pair with the same second byte; -1 when none matches.
int huiPairPosition (ControlKind kind, HuiPair pair);

//==============================================================================
// pairIndex[0..101]: the vocabulary position that a Hui index stands for; -1 outside the table.
int pairIndex (int huiIndex);

// huiButtonIndex[0..89]: the Hui index of buttons and jog ids in UserHui; -1 outside the table.
int huiButtonIndex (int id);

// In UserHui, huiButtonIndex for buttons and the jog wheel, slotOf - 1 for the other kinds; in every
// other mode slotOf - 1.
int huiIndex (ControlMode mode, ControlKind kind, int id, int jogLayer);

} // namespace keyloom
