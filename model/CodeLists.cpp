/*
 * Maps a list index to a code, value or name for each mode and kind, and back again by scanning
 * forward. codeCount sets the bounds that codeAt and codeName check before they pick a mode's own
 * rule. The message functions reuse the code lists in the Hui modes, with ProTools values one
 * above the codes, but in the Mcp modes they offer the full range of a data byte for each kind.
 */
#include "CodeLists.h"

#include "HuiVocabulary.h"
#include "NameLists.h"

namespace keyloom
{

namespace
{
    // One list serves jog layers 1 and 2 alike: index 0 gives 87, index 3 gives 86.
    constexpr int proToolsJogCodes[] = { 87, 89, 90, 86 };
    // Code 8 is missing because it belongs to the master list, so index 7 gives 7 but index 8
    // gives 9.
    constexpr int proToolsFaderCodes[] = { 0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16 };
    constexpr int proToolsMasterCodes[] = { 8, 17 };

    // Subtracted from the kind index before the lookup: button 49 reads element 9, which is 111.
    constexpr int firstPtDefaultIndex = 40;
    // clang-format off
constexpr int ptDefaults[] = {
    59, 60, 61, 62, 63, 64, 65, 66, // 40..47
    18, 111, 109, 74, 18, 102, 104, 103, // 48..55
    105, 92, 93, 95, 94, 96, 97, 91, // 56..63
};
    // clang-format on

    constexpr int mcpMasterCodes[] = { 0, 60 };

    // Position of a status nibble in (9, 0xB, 0xE, 0); 0 when it is none of them.
    constexpr int messageNibbles[] = { 9, 0xB, 0xE, 0 };

    // With the offset of 18 in ptCode, the button codes run from 18 to 118.
    constexpr int proToolsButtonCount = 101;
    constexpr int mcpListLength = 128;

    template <size_t N>
    int valueAt (const int (&values)[N], int index)
    {
        // The 0 for an index outside the array is also a real code, such as that of ProTools fader
        // 0, so a caller that must tell them apart has to check the index itself.
        return index >= 0 && index < (int) N ? values[index] : 0;
    }

    bool isInList (ControlMode mode, ControlKind kind, int index, int jogLayer)
    {
        return index >= 0 && index < codeCount (mode, kind, jogLayer);
    }

    int nibblePosition (int typeNibble)
    {
        for (int t = 0; t < (int) std::size (messageNibbles); ++t)
            if (messageNibbles[t] == typeNibble)
                return t;

        // An unknown nibble shares position 0 with note messages, so messageName gives it note
        // names.
        return 0;
    }

    int mcpCodeCount (ControlKind kind, int jogLayer)
    {
        switch (kind)
        {
            case ControlKind::Button:
                return mcpListLength;
            case ControlKind::Knob:
                return 8;
            case ControlKind::JogWheel:
                return jogLayer == 0 ? 1 : mcpListLength;
            case ControlKind::Fader:
                return 16;
            case ControlKind::MasterFader:
                return 2;
        }

        // The switch has no default, which lets a compiler warn when a new kind is not handled;
        // only a value cast from outside the enum gets here.
        return 0;
    }

    int proToolsCodeCount (ControlKind kind, int jogLayer)
    {
        switch (kind)
        {
            case ControlKind::Button:
                return proToolsButtonCount;
            case ControlKind::Knob:
                return 8;
            case ControlKind::JogWheel:
                return jogLayer == 0 ? 1 : (int) std::size (proToolsJogCodes);
            case ControlKind::Fader:
                return (int) std::size (proToolsFaderCodes);
            case ControlKind::MasterFader:
                return (int) std::size (proToolsMasterCodes);
        }

        return 0;
    }

    // Only called with an index inside the list.
    int mcpCodeAt (ControlKind kind, int index, int jogLayer)
    {
        switch (kind)
        {
            case ControlKind::Button:
                return index;
            case ControlKind::Knob:
                return 16 + index;
            case ControlKind::JogWheel:
                return jogLayer == 0 ? 60 : index;
            case ControlKind::Fader:
                // The first eight faders share code 0 and the other eight run from 16 to 23: index
                // 8 gives 16, index 15 gives 23. A search for code 0 therefore finds index 0.
                return index < 8 ? 0 : 8 + index;
            case ControlKind::MasterFader:
                return valueAt (mcpMasterCodes, index);
        }

        return 0;
    }

    juce::String mcpCodeName (ControlMode mode, ControlKind kind, int index, int jogLayer)
    {
        switch (kind)
        {
            case ControlKind::Button:
                return mcpFunctionName (mode, index);
            case ControlKind::Knob:
                // UserMcp knobs have no names, although their codes are the same 16..23 as in the
                // other Mcp modes.
                return mode == ControlMode::UserMcp ? juce::String() : knobName (index);
            case ControlKind::JogWheel:
                return jogLayer == 0 ? jogName() : mcpFunctionName (mode, index);
            case ControlKind::Fader:
                return faderName (index);
            case ControlKind::MasterFader:
                return masterName (index);
        }

        return {};
    }
} // namespace

//==============================================================================
int ptCode (ControlKind kind, int index, int jogLayer)
{
    // Each case checks its own range, because this function is also called directly and not just
    // through codeAt.
    switch (kind)
    {
        case ControlKind::Button:
            return index >= 0 && index < proToolsButtonCount ? 18 + index : 0;
        case ControlKind::Knob:
            return index >= 0 && index < 8 ? 9 + index : 0;
        case ControlKind::JogWheel:
            if (jogLayer == 0)
                return 17;

            return jogLayer > 0 && jogLayer < jogLayerCount ? valueAt (proToolsJogCodes, index) : 0;
        case ControlKind::Fader:
            return valueAt (proToolsFaderCodes, index);
        case ControlKind::MasterFader:
            return valueAt (proToolsMasterCodes, index);
    }

    return 0;
}

int ptDefault (int index) { return valueAt (ptDefaults, index - firstPtDefaultIndex); }

int codeCount (ControlMode mode, ControlKind kind, int jogLayer)
{
    if (mode == ControlMode::UserHui)
        return huiPairCount (kind);

    if (mode == ControlMode::ProTools)
        return proToolsCodeCount (kind, jogLayer);

    return isMcpMode (mode) ? mcpCodeCount (kind, jogLayer) : 0;
}

int codeAt (ControlMode mode, ControlKind kind, int index, int jogLayer)
{
    if (! isInList (mode, kind, index, jogLayer))
        return 0;

    // A UserHui code is simply the position of the pair in its list.
    if (mode == ControlMode::UserHui)
        return index;

    if (mode == ControlMode::ProTools)
        return ptCode (kind, index, jogLayer);

    return mcpCodeAt (kind, index, jogLayer);
}

juce::String codeName (ControlMode mode, ControlKind kind, int index, int jogLayer)
{
    if (! isInList (mode, kind, index, jogLayer))
        return {};

    if (mode == ControlMode::UserHui)
        return huiPairName (kind, index);

    // The name belongs to the code, not to the index: button 0 is looked up as 18.
    if (mode == ControlMode::ProTools)
        return proToolsFunctionName (ptCode (kind, index, jogLayer));

    return mcpCodeName (mode, kind, index, jogLayer);
}

int codePosition (ControlMode mode, ControlKind kind, int value, int jogLayer)
{
    auto count = codeCount (mode, kind, jogLayer);

    for (int i = 0; i < count; ++i)
        if (codeAt (mode, kind, i, jogLayer) == value)
            return i;

    // The same 0 comes back for a match at the first entry; comparing codeAt at index 0 with the
    // value tells the two apart.
    return 0;
}

//==============================================================================
int messageCount (ControlMode mode, ControlKind kind, int jogLayer)
{
    // This list is longer than the code list for some kinds: a knob has 8 codes here but 128
    // messages to choose from.
    if (isMcpMode (mode))
        return isValid (kind) ? mcpListLength : 0;

    return codeCount (mode, kind, jogLayer);
}

int messageValue (ControlMode mode, ControlKind kind, int index, int jogLayer)
{
    if (index < 0 || index >= messageCount (mode, kind, jogLayer))
        return 0;

    // The added 1 turns fader code 0 into value 1, which leaves 0 to mean an index outside the
    // list.
    if (mode == ControlMode::ProTools)
        return ptCode (kind, index, jogLayer) + 1;

    return isMcpMode (mode) ? index : codeAt (mode, kind, index, jogLayer);
}

juce::String messageName (ControlMode mode, ControlKind kind, int index, int typeNibble, int jogLayer)
{
    if (! isMcpMode (mode))
        return codeName (mode, kind, index, jogLayer);

    if (! isValid (kind))
        return "(err)";

    if (index < 0 || index >= mcpListLength)
        return {};

    // The cases are positions in messageNibbles, not nibbles: 0xB arrives as 1, while 0xE and 0
    // arrive as 2 and 3.
    switch (nibblePosition (typeNibble))
    {
        case 1:
            return controllerName (index);
        case 2:
        case 3:
            return pitchBendName (index);
        default:
            return noteName (index) + "  " + mcpFunctionName (mode, index);
    }
}

int messagePosition (ControlMode mode, ControlKind kind, int value, int jogLayer)
{
    auto count = messageCount (mode, kind, jogLayer);

    for (int i = 0; i < count; ++i)
        if (messageValue (mode, kind, i, jogLayer) == value)
            return i;

    return -1;
}

} // namespace keyloom
