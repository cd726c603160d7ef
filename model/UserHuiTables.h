#pragma once

#include "HuiVocabulary.h"

#include <array>

namespace keyloom
{

// The place of a control's pair in its kind's UserHui table: buttons by huiButtonIndex, knobs
// id - 65, faders and the master fader id - 77, the jog wheel 73 -> 0 and 74 -> 1; -1 for any other
// id. (The Hui index of knobs, faders and the jog wheel counts slots, far past these small tables.)
int userHuiPairIndex (int controlId);

// The UserHui mode's Hui messages, which the transfer of the jog wheel and the jog-layer slots
// reads in both Hui modes: 70 button pairs, 8 knob pairs, 2 jog pairs and 9 fader pairs (the last
// one the master fader's).
class UserHuiTables
{
public:
    static constexpr int buttonPairCount = 70;
    static constexpr int knobPairCount = 8;
    static constexpr int jogPairCount = 2;
    static constexpr int faderPairCount = 9;

    UserHuiTables() { reset(); }

    // Back to the factory content.
    void reset();

    // Size of the table of a kind (the master fader shares the fader table); 0 for other kinds.
    int pairCount (ControlKind kind) const;

    // Pair of a table; (0, 0) outside it.
    HuiPair pairAt (ControlKind kind, int index) const;

    // The pair of a control in the table of its kind; (0, 0) when it has none.
    HuiPair pairOf (int controlId) const;

    // Sets the first (which = 1) or second (which = 2) byte of a control's pair. Refuses, changing
    // nothing, a control without a pair, another which, or a byte outside 0..127.
    bool setPairByte (int controlId, int which, int value);

    bool operator== (const UserHuiTables& other) const;
    bool operator!= (const UserHuiTables& other) const { return ! operator== (other); }

private:
    // The pairs and size of a kind's table, for both constant and writable access.
    template <typename Tables>
    static auto tableOf (Tables& tables, ControlKind kind);

    std::array<HuiPair, buttonPairCount> buttons;
    std::array<HuiPair, knobPairCount> knobs;
    std::array<HuiPair, jogPairCount> jog;
    std::array<HuiPair, faderPairCount> faders;
};

} // namespace keyloom
