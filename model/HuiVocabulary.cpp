/*
 * Translates between controls and the byte pairs that stand for them in Hui. A lookup runs in
 * three stages: huiIndex turns a mode and id into a Hui index, pairIndex turns that into a
 * position, and huiPair or huiPairName reads the list of the control's kind at that position.
 * huiPairPosition goes the other way, from a pair to its position. A miss at any stage is -1,
 * which the following stages accept and pass on, ending in a default pair or an empty name.
 */
#include "HuiVocabulary.h"

#include "McpTable.h"

#include <array>

namespace keyloom
{

namespace
{
    struct NamedHuiPair
    {
        int first, second;
        const char* name;
    };

    // Positions matter, as pairIndexTable refers to rows by number: moving or inserting a row
    // shifts the meaning of the later ones. The rows are not sorted by bytes throughout; the SEL
    // rows, with second byte 65, stand at 78 to 85. A row too many does not compile, but a row too
    // few leaves a zeroed entry at the end.
    constexpr NamedHuiPair buttonPairs[101] = {
        { 29, 71, "" }, // 0
        { 0, 64, "TOU.1" }, // 1
        { 1, 64, "TOU.2" }, // 2
        { 2, 64, "TOU.3" }, // 3
        { 3, 64, "TOU.4" }, // 4
        { 4, 64, "TOU.5" }, // 5
        { 5, 64, "TOU.6" }, // 6
        { 6, 64, "TOU.7" }, // 7
        { 7, 64, "TOU.8" }, // 8
        { 8, 64, "Ctrl" }, // 9
        { 9, 64, "Mixer" }, // 10
        { 10, 64, "1<" }, // 11
        { 11, 64, "Output" }, // 12
        { 12, 64, "Assign" }, // 13
        { 13, 64, "Up" }, // 14
        { 20, 64, "Enter" }, // 15
        { 8, 65, "Shift" }, // 16
        { 9, 65, "Edit" }, // 17
        { 10, 65, "<<8" }, // 18
        { 11, 65, "Input" }, // 19
        { 13, 65, "Right" }, // 20
        { 14, 65, "Rewind" }, // 21
        { 24, 65, "?Latch" }, // 22
        { 28, 65, "PlugAsgn" }, // 23
        { 0, 66, "MUTE1" }, // 24
        { 1, 66, "MUTE2" }, // 25
        { 2, 66, "MUTE3" }, // 26
        { 3, 66, "MUTE4" }, // 27
        { 4, 66, "MUTE5" }, // 28
        { 5, 66, "MUTE6" }, // 29
        { 6, 66, "MUTE7" }, // 30
        { 7, 66, "MUTE8" }, // 31
        { 8, 66, "Alt" }, // 32
        { 9, 66, "Transpt" }, // 33
        { 10, 66, ">1" }, // 34
        { 11, 66, "Pan" }, // 35
        { 12, 66, "Suspend" }, // 36
        { 13, 66, "Zoom" }, // 37
        { 14, 66, "FastFwd" }, // 38
        { 16, 66, "IN" }, // 39
        { 24, 66, "?Read" }, // 40
        { 0, 67, "SOLO1" }, // 41
        { 1, 67, "SOLO2" }, // 42
        { 2, 67, "SOLO3" }, // 43
        { 3, 67, "SOLO4" }, // 44
        { 4, 67, "SOLO5" }, // 45
        { 5, 67, "SOLO6" }, // 46
        { 6, 67, "SOLO7" }, // 47
        { 7, 67, "SOLO8" }, // 48
        { 8, 67, "Undo" }, // 49
        { 9, 67, "MemLock" }, // 50
        { 10, 67, "8>>" }, // 51
        { 11, 67, "SendE" }, // 52
        { 12, 67, "Flip" }, // 53
        { 13, 67, "Left" }, // 54
        { 14, 67, "Stop" }, // 55
        { 15, 67, "Loop" }, // 56
        { 16, 67, "OUT" }, // 57
        { 24, 67, "?Off" }, // 58
        { 8, 68, "Cmd" }, // 59
        { 11, 68, "SendD" }, // 60
        { 13, 68, "Down" }, // 61
        { 14, 68, "Play" }, // 62
        { 15, 68, "Punch" }, // 63
        { 24, 68, "?Write" }, // 64
        { 0, 68, "MON.1" }, // 65
        { 1, 68, "MON.2" }, // 66
        { 2, 68, "MON.3" }, // 67
        { 3, 68, "MON.4" }, // 68
        { 4, 68, "MON.5" }, // 69
        { 5, 68, "MON.6" }, // 70
        { 6, 68, "MON.7" }, // 71
        { 7, 68, "MON.8" }, // 72
        { 8, 69, "Option" }, // 73
        { 11, 69, "SendC" }, // 74
        { 13, 69, "Scrub" }, // 75
        { 14, 69, "Rec" }, // 76
        { 24, 69, "?Touch" }, // 77
        { 0, 65, "SEL1" }, // 78
        { 1, 65, "SEL2" }, // 79
        { 2, 65, "SEL3" }, // 80
        { 3, 65, "SEL4" }, // 81
        { 4, 65, "SEL5" }, // 82
        { 5, 65, "SEL6" }, // 83
        { 6, 65, "SEL7" }, // 84
        { 7, 65, "SEL8" }, // 85
        { 11, 70, "SendB" }, // 86
        { 28, 70, "Bypass" }, // 87
        { 0, 71, "REC1" }, // 88
        { 1, 71, "REC2" }, // 89
        { 2, 71, "REC3" }, // 90
        { 3, 71, "REC4" }, // 91
        { 4, 71, "REC5" }, // 92
        { 5, 71, "REC6" }, // 93
        { 6, 71, "REC7" }, // 94
        { 7, 71, "REC8" }, // 95
        { 8, 71, "Save" }, // 96
        { 11, 71, "SendA" }, // 97
        { 24, 71, "?Trim" }, // 98
        { 27, 71, "Cancel" }, // 99
        { 28, 71, "Compare" }, // 100
    };

    constexpr NamedHuiPair knobPairs[8] = {
        { 64, 0, "PAN.1" },
        { 64, 1, "PAN.2" },
        { 64, 2, "PAN.3" },
        { 64, 3, "PAN.4" },
        { 64, 4, "PAN.5" },
        { 64, 5, "PAN.6" },
        { 64, 6, "PAN.7" },
        { 64, 7, "PAN.8" },
    };

    constexpr NamedHuiPair jogPairs[2] = {
        { 13, 0, "Tape Back" },
        { 13, 64, "Tape Fwd" },
    };

    // The volume rows come first and the pan rows follow, so { 64, 0 } is position 9 here but
    // position 0 in knobPairs. A position therefore means nothing without its kind.
    constexpr NamedHuiPair faderPairs[18] = {
        { 32, 0, "VOL.1" },
        { 32, 1, "VOL.2" },
        { 32, 2, "VOL.3" },
        { 32, 3, "VOL.4" },
        { 32, 4, "VOL.5" },
        { 32, 5, "VOL.6" },
        { 32, 6, "VOL.7" },
        { 32, 7, "VOL.8" },
        { 32, 8, "VOL.M" },
        { 64, 0, "PAN.1" },
        { 64, 1, "PAN.2" },
        { 64, 2, "PAN.3" },
        { 64, 3, "PAN.4" },
        { 64, 4, "PAN.5" },
        { 64, 5, "PAN.6" },
        { 64, 6, "PAN.7" },
        { 64, 7, "PAN.8" },
        { 64, 8, "" },
    };

    // Indexed by Hui index 0..101.
    // clang-format off
constexpr int pairIndexTable[102] = {
    78, 79, 80, 81, 82, 83, 84, 85, // 0..7
    24, 25, 26, 27, 28, 29, 30, 31, // 8..15
    41, 42, 43, 44, 45, 46, 47, 48, // 16..23
    88, 89, 90, 91, 92, 93, 94, 95, // 24..31
    10, 40, 64, 0, 51, 18, 34, 11, // 32..39
    21, 38, 55, 62, 56, 76, 37, 37, // 40..47
    0, 0, 0, 0, 0, 0, 0, 0, // 48..55
    0, 65, 66, 67, 68, 69, 70, 71, // 56..63
    72, 75, 61, 14, 20, 54, 0, 1, // 64..71
    2, 3, 4, 5, 6, 7, 1, 0, // 72..79
    1, 2, 3, 4, 5, 6, 7, 8, // 80..87
    0, 0, 1, 2, 3, 4, 5, 6, // 88..95
    7, 8, 0, 0, 0, 0, // 96..101
};
    // clang-format on

    // Indexed by control id 0..89.
    // clang-format off
constexpr int huiButtonIndexTable[90] = {
    0, // 0
    24, 25, 26, 27, 28, 29, 30, 31, // 1..8
    16, 17, 18, 19, 20, 21, 22, 23, // 9..16
    8, 9, 10, 11, 12, 13, 14, 15, // 17..24
    0, 1, 2, 3, 4, 5, 6, 7, // 25..32
    57, 58, 59, 60, 61, 62, 63, 64, // 33..40
    32, 33, 34, 35, 36, 37, 38, 39, // 41..48
    40, 41, 42, 43, 44, 45, 46, 47, // 49..56
    48, 49, 50, 51, 52, 53, 54, 55, // 57..64
    56, 65, 66, 67, 74, 75, 70, 71, // 65..72
    79, 78, 68, 69, 76, 77, 72, 73, // 73..80
    80, 81, 82, 83, 84, // 81..85
    69, 68, 67, 66, // 86..89
};
    // clang-format on

    struct PairList
    {
        const NamedHuiPair* pairs;
        int count;
    };

    // Both fader kinds share one list, in which the master's own row, "VOL.M", is position 8.
    PairList pairListOf (ControlKind kind)
    {
        switch (kind)
        {
            case ControlKind::Button:
                return { buttonPairs, (int) std::size (buttonPairs) };
            case ControlKind::Knob:
                return { knobPairs, (int) std::size (knobPairs) };
            case ControlKind::JogWheel:
                return { jogPairs, (int) std::size (jogPairs) };
            case ControlKind::Fader:
            case ControlKind::MasterFader:
                return { faderPairs, (int) std::size (faderPairs) };
        }

        // Reached only by a kind value outside the enumeration; the zero count keeps callers from
        // touching the null pointer.
        return { nullptr, 0 };
    }

    const NamedHuiPair* namedPairAt (ControlKind kind, int position)
    {
        auto list = pairListOf (kind);
        // The returned pointer goes into a constant table, so it stays valid and nobody frees it.
        return position >= 0 && position < list.count ? list.pairs + position : nullptr;
    }

    // An index of -1 from an earlier stage comes out as -1 again, so callers can chain lookups
    // without checking in between.
    template <size_t N>
    int lookUp (const int (&table)[N], int index)
    {
        return index >= 0 && index < (int) N ? table[index] : -1;
    }
} // namespace

int huiPairCount (ControlKind kind) { return pairListOf (kind).count; }

HuiPair huiPair (ControlKind kind, int position)
{
    if (auto* named = namedPairAt (kind, position))
        return { (std::uint8_t) named->first, (std::uint8_t) named->second };

    return {};
}

juce::String huiPairName (ControlKind kind, int position)
{
    auto* named = namedPairAt (kind, position);
    return named != nullptr ? named->name : "";
}

int huiPairPosition (ControlKind kind, HuiPair pair)
{
    auto list = pairListOf (kind);

    // The first matching row wins. For a knob only the second byte is compared, as all knob rows
    // share the first: any pair with second byte 3 gives position 3, "PAN.4". The other kinds need
    // both bytes to match.
    for (int i = 0; i < list.count; ++i)
        if (list.pairs[i].second == pair.second && (kind == ControlKind::Knob || list.pairs[i].first == pair.first))
            return i;

    return -1;
}

// The result is a position in the list of the control's own kind. Index 70, reached from knob 65,
// gives 0 for "PAN.1" in knobPairs; index 89, reached from fader 77, also gives 0, but for "VOL.1"
// in faderPairs.
int pairIndex (int huiIndex) { return lookUp (pairIndexTable, huiIndex); }

// Button 1 gives index 24, which pairIndex turns into 88, "REC1". Several ids can share an index,
// so the table cannot be read backwards to find an id: 76 and 86 both give 69, which leads to
// position 54, "Left".
int huiButtonIndex (int id) { return lookUp (huiButtonIndexTable, id); }

int huiIndex (ControlMode mode, ControlKind kind, int id, int jogLayer)
{
    // This branch ignores jogLayer: id 73 gives index 79 in each layer, and pairIndex leads from
    // there to "Tape Back". Knobs and faders of UserHui go by slot below, like the controls of the
    // other modes.
    if (mode == ControlMode::UserHui && (kind == ControlKind::Button || kind == ControlKind::JogWheel))
        return huiButtonIndex (id);

    // Slots count from 1 and Hui indexes from 0, so master fader 85, in slot 98, gets index 97,
    // and pairIndex gives its position 8. A jog id with an invalid layer has slot -1 and gets no
    // index.
    auto slot = slotOf (id, jogLayer);
    return isMcpSlot (slot) ? slot - 1 : -1;
}

} // namespace keyloom
