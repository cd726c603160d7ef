/*
 * Answers what follows from a mode, kind, message type or control id by itself: text forms,
 * protocol, status nibble, kind, index within the kind, and slot. The answers come from constant
 * tables and arithmetic, with no state kept between calls. The enumeration values serve directly
 * as table positions, in both directions, so a table and its enumeration must change together. Jog
 * wheel functions also take the layer, because ids 73 and 74 lead to other places in each layer.
 */
#include "ControlTypes.h"

namespace keyloom
{

namespace
{
    struct ModeTexts
    {
        const char* text;
        const char* displayName;
    };

    // Rows stand in the order of ControlMode's values. The two user modes share a display name, so
    // only the first text can tell them apart when a mode is read back.
    constexpr ModeTexts modeTexts[controlModeCount] = {
        { "mackie", "Mackie" },
        { "logic", "Logic Pro" },
        { "pro-tools", "Pro Tools" },
        { "usrdef-mcp", "User Define" },
        { "usrdef-hui", "User Define" },
    };

    constexpr const char* kindTexts[controlKindCount] = { "button", "knob", "jog-wheel", "fader", "master-fader" };

    constexpr const char* messageTypeTexts[] = { "note", "cc", "pitch", "null" };
    // Runs parallel to messageTypeTexts; both are indexed by MessageType.
    constexpr int messageTypeNibbles[] = { 9, 0xB, 0xE, 0 };

    // Ids whose slots run in steps of one from firstSlot; the jog ids 73 and 74 depend on the layer.
    struct SlotRun
    {
        int firstId, lastId, firstSlot;
    };

    // Id 35 falls in the run { 33, 40, 58 } and gets slot 58 + 35 - 33 = 60. Id 0 shares slot 1
    // with id 25. No run covers 73 and 74, which leaves 0 in their places of the finished table.
    constexpr SlotRun slotRuns[] = {
        { 0, 0, 1 },
        { 1, 8, 25 },
        { 9, 16, 17 },
        { 17, 24, 9 },
        { 25, 32, 1 },
        { 33, 40, 58 },
        { 41, 48, 81 },
        { 49, 49, 36 },
        { 50, 50, 35 },
        { 51, 51, 34 },
        { 52, 52, 33 },
        { 53, 53, 89 },
        { 54, 54, 40 },
        { 55, 55, 39 },
        { 56, 56, 38 },
        { 57, 57, 37 },
        { 58, 58, 41 },
        { 59, 59, 42 },
        { 60, 60, 44 },
        { 61, 61, 43 },
        { 62, 62, 46 },
        { 63, 63, 45 },
        { 64, 64, 66 },
        { 65, 72, 71 },
        { 75, 75, 47 },
        { 76, 76, 48 },
        { 77, 85, 90 },
        { 86, 86, 69 },
        { 87, 87, 70 },
        { 88, 88, 67 },
        { 89, 89, 68 },
    };

    constexpr std::array<int, lastControlId + 1> makeFixedSlots()
    {
        std::array<int, lastControlId + 1> slots {};

        for (auto& run : slotRuns)
            for (int id = run.firstId; id <= run.lastId; ++id)
                slots[(size_t) id] = run.firstSlot + id - run.firstId;

        return slots;
    }

    // Built at compile time, so a run that reaches past lastControlId stops the build instead of
    // writing outside the array.
    constexpr auto fixedSlots = makeFixedSlots();

    // Slots of the jog ids 73 and 74, by layer.
    constexpr int jogSlots[jogLayerCount][2] = { { 80, 79 }, { 69, 70 }, { 67, 68 } };

    template <typename Enum>
    int indexOf (Enum value, int count)
    {
        // An enumeration made by a cast can hold a number that names no enumerator; the range
        // check keeps it from indexing a table.
        auto index = static_cast<int> (value);
        return index >= 0 && index < count ? index : -1;
    }

    template <size_t N>
    int findText (const char* const (&texts)[N], const juce::String& text)
    {
        for (size_t i = 0; i < N; ++i)
            if (text == texts[i])
                return (int) i;

        return -1;
    }
} // namespace

//==============================================================================
bool isValid (ControlMode mode) { return indexOf (mode, controlModeCount) >= 0; }
bool isValid (ControlKind kind) { return indexOf (kind, controlKindCount) >= 0; }

juce::String toText (ControlMode mode)
{
    auto index = indexOf (mode, controlModeCount);
    return index >= 0 ? modeTexts[index].text : "";
}

juce::String displayName (ControlMode mode)
{
    auto index = indexOf (mode, controlModeCount);
    return index >= 0 ? modeTexts[index].displayName : "";
}

ControlMode controlModeFromText (const juce::String& text)
{
    auto trimmed = text.trim();

    for (int i = 0; i < controlModeCount; ++i)
        if (trimmed == modeTexts[i].text)
            return static_cast<ControlMode> (i);

    return ControlMode::Mackie;
}

juce::String toText (ControlKind kind)
{
    auto index = indexOf (kind, controlKindCount);
    return index >= 0 ? kindTexts[index] : "";
}

ControlKind controlKindFromText (const juce::String& text)
{
    // The -1 of an unknown text is raised to 0, so it reads as Button. Unlike the mode text, this
    // one is not trimmed: " knob" with a leading space is unknown too.
    return static_cast<ControlKind> (juce::jmax (0, findText (kindTexts, text)));
}

juce::String toText (MessageType type)
{
    auto index = indexOf (type, (int) std::size (messageTypeTexts));
    return index >= 0 ? messageTypeTexts[index] : "";
}

MessageType messageTypeFromText (const juce::String& text)
{
    return static_cast<MessageType> (juce::jmax (0, findText (messageTypeTexts, text)));
}

bool isHuiMode (ControlMode mode) { return mode == ControlMode::ProTools || mode == ControlMode::UserHui; }
bool isMcpMode (ControlMode mode) { return mode == ControlMode::Mackie || mode == ControlMode::Logic || mode == ControlMode::UserMcp; }
bool isUserMode (ControlMode mode) { return mode == ControlMode::UserMcp || mode == ControlMode::UserHui; }
ControlProtocol protocolOf (ControlMode mode) { return isHuiMode (mode) ? ControlProtocol::Hui : ControlProtocol::Mcp; }

int statusNibbleOf (MessageType type)
{
    auto index = indexOf (type, (int) std::size (messageTypeNibbles));
    return index >= 0 ? messageTypeNibbles[index] : 0;
}

juce::String statusNibbleText (int nibble)
{
    auto type = messageTypeOfNibble (nibble);
    // Null has the text "null" in the table, so it is excluded here to keep nibble 0 giving the
    // empty text.
    return type.has_value() && *type != MessageType::Null ? toText (*type) : juce::String();
}

std::optional<MessageType> messageTypeOfNibble (int nibble)
{
    for (size_t i = 0; i < std::size (messageTypeNibbles); ++i)
        if (messageTypeNibbles[i] == nibble)
            return static_cast<MessageType> (i);

    return std::nullopt;
}

//==============================================================================
bool isControlId (int id) { return id >= firstControlId && id <= lastControlId; }

// Only 73 and 74 count as the jog wheel; its ids for the other layers, 86 to 89, fall through to
// Button and are indexed as buttons.
ControlKind kindOfId (int id)
{
    if (id >= 65 && id <= 72)
        return ControlKind::Knob;

    if (id == 73 || id == 74)
        return ControlKind::JogWheel;

    if (id >= 77 && id <= 84)
        return ControlKind::Fader;

    if (id == 85)
        return ControlKind::MasterFader;

    return ControlKind::Button;
}

int jogIdAt (int layer, int direction)
{
    if (layer < 0 || layer >= jogLayerCount || direction < 0 || direction > 1)
        return -1;

    return jogIds[(size_t) layer][(size_t) direction];
}

std::optional<JogPlace> jogPlaceOf (int id)
{
    // Searches jogIds through jogIdAt: 87 is found at layer 1, direction 1. The loops stay inside
    // the table, so an id of -1 cannot match the out-of-range answer.
    for (int layer = 0; layer < jogLayerCount; ++layer)
        for (int direction = 0; direction < 2; ++direction)
            if (jogIdAt (layer, direction) == id)
                return JogPlace { layer, direction };

    return std::nullopt;
}

int kindIndex (int id, int jogLayer, int jogDirection)
{
    if (! isControlId (id))
        return -1;

    switch (kindOfId (id))
    {
        case ControlKind::Knob:
            return id - 65;
        case ControlKind::Fader:
            return id - 77;
        case ControlKind::MasterFader:
            return 0;
        case ControlKind::JogWheel:
            if (jogLayer < 0 || jogLayer >= jogLayerCount || jogDirection < 0 || jogDirection > 1)
                return -1;

            // In layer 0 both directions share entry 0. The other layers take one entry per
            // direction, starting at 2: layer 1 direction 0 gives 2, layer 2 direction 1 gives 5.
            return jogLayer == 0 ? 0 : 2 * jogLayer + jogDirection;
        case ControlKind::Button:
            break;
    }

    if (id == 75 || id == 76)
        return id - 29;

    // Runs backwards: 86 gives 69 and 89 gives 66.
    if (id > 85)
        return 155 - id;

    return id - 1;
}

int slotOf (int id, int jogLayer)
{
    // Must come before the table lookup, which holds 0 for these ids. Id 74 in layer 1 gives
    // jogSlots[1][1] = 70, the same slot as id 87, its own id in that layer.
    if (id == 73 || id == 74)
        return jogLayer >= 0 && jogLayer < jogLayerCount ? jogSlots[jogLayer][id - 73] : -1;

    if (id >= 0 && id <= lastControlId)
        return fixedSlots[(size_t) id];

    return id;
}

} // namespace keyloom
