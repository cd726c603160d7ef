/*
 * Holds the editable Hui pairs of the UserHui mode in one small table per kind, filled from the
 * Hui vocabulary. A control id becomes a kind and an index, tableOf finds the kind's table, and
 * the accessors check the index against its size before touching a pair. Faders and the master
 * fader share a table.
 */
#include "UserHuiTables.h"

namespace keyloom
{

int userHuiPairIndex (int controlId)
{
    if (! isControlId (controlId))
        return -1;

    switch (kindOfId (controlId))
    {
        case ControlKind::Button:
        {
            auto index = huiButtonIndex (controlId);
            // Buttons whose index lies past the table have no pair here and are reported as -1.
            return index < UserHuiTables::buttonPairCount ? index : -1;
        }
        case ControlKind::Knob:
            return controlId - 65;
        case ControlKind::JogWheel:
            return controlId - 73;
        case ControlKind::Fader:
        case ControlKind::MasterFader:
            return controlId - 77;
    }

    return -1;
}

void UserHuiTables::reset()
{
    // Button places go through pairIndex to reach their vocabulary position; the other kinds use
    // their table index as that position directly.
    for (int m = 0; m < buttonPairCount; ++m)
        buttons[(size_t) m] = huiPair (ControlKind::Button, pairIndex (m));

    for (int n = 0; n < knobPairCount; ++n)
        knobs[(size_t) n] = huiPair (ControlKind::Knob, n);

    for (int n = 0; n < jogPairCount; ++n)
        jog[(size_t) n] = huiPair (ControlKind::JogWheel, n);

    for (int n = 0; n < faderPairCount; ++n)
        faders[(size_t) n] = huiPair (ControlKind::Fader, n);
}

// The pointer type follows the constness of the object passed in, so one body serves both reading
// and writing. Its return type is deduced, so the definition must stay above the functions that
// call it.
template <typename Tables>
auto UserHuiTables::tableOf (Tables& tables, ControlKind kind)
{
    struct Table
    {
        decltype (tables.buttons.data()) pairs;
        int count;
    };

    switch (kind)
    {
        case ControlKind::Button:
            return Table { tables.buttons.data(), buttonPairCount };
        case ControlKind::Knob:
            return Table { tables.knobs.data(), knobPairCount };
        case ControlKind::JogWheel:
            return Table { tables.jog.data(), jogPairCount };
        case ControlKind::Fader:
        case ControlKind::MasterFader:
            return Table { tables.faders.data(), faderPairCount };
    }

    return Table { nullptr, 0 };
}

int UserHuiTables::pairCount (ControlKind kind) const
{
    return tableOf (*this, kind).count;
}

HuiPair UserHuiTables::pairAt (ControlKind kind, int index) const
{
    auto table = tableOf (*this, kind);
    return index >= 0 && index < table.count ? table.pairs[index] : HuiPair {};
}

HuiPair UserHuiTables::pairOf (int controlId) const
{
    return pairAt (kindOfId (controlId), userHuiPairIndex (controlId));
}

bool UserHuiTables::setPairByte (int controlId, int which, int value)
{
    auto table = tableOf (*this, kindOfId (controlId));
    auto index = userHuiPairIndex (controlId);

    // Everything is checked before the write, so a refusal leaves the pair whole. For example,
    // (67, 2, 100) passes and sets the second byte of knob pair 2 to 100.
    if (index < 0 || index >= table.count || (which != 1 && which != 2) || value < 0 || value > 127)
        return false;

    auto& pair = table.pairs[index];
    (which == 1 ? pair.first : pair.second) = (std::uint8_t) value;
    return true;
}

bool UserHuiTables::operator== (const UserHuiTables& other) const
{
    return buttons == other.buttons && knobs == other.knobs && jog == other.jog && faders == other.faders;
}

} // namespace keyloom
