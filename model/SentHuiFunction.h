#pragma once

#include "HuiVocabulary.h"
#include "OrbiqPlus.h"

#include <optional>

namespace keyloom
{

// In the Hui modes a control shows what its record in the transfer sends, so that the picture and
// the function picker always name what the unit receives.

// ProTools knobs, faders and the master fader send the same record in every strip, which the unit
// tells apart by their places; their code ("value") names the strip.
bool namesItsStrip (ControlMode mode, ControlKind kind);

// The pair the control's record sends, in the Hui vocabulary's form: zone and port for buttons and
// the jog wheel, (0x40, n) for a knob or a fader sent as a knob, (0x20, n) for another fader.
// Nothing outside a Hui mode or for an id outside 1..89.
std::optional<HuiPair> sentHuiPair (const OrbiqPlus& model, int id);

// The position of that pair in the current mode's code list of the kind: in UserHui its place in
// the Hui vocabulary, in ProTools the function whose code it carries; -1 when the list has none.
// For a control that namesItsStrip, the position of its code instead.
int sentFunctionPosition (const OrbiqPlus& model, int id, ControlKind kind);

// The name of that position; without one the Hui vocabulary's name of the pair (blank for a pair
// it leaves unnamed), and for a pair outside the vocabulary the pair in hex, "2B/2B".
juce::String sentFunctionCaption (const OrbiqPlus& model, int id, ControlKind kind);

} // namespace keyloom
