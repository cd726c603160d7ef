#pragma once

#include "ReceivedMapping.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <vector>

namespace keyloom
{
/** What a hand does to a control of the unit. A press of a knob turns it clockwise; the jog
    wheel's two ids are its two directions, so the direction comes from the id. */
enum class Gesture
{
    press,
    turnClockwise,
    turnCounterClockwise
};

/** The mapping a unit holds from the factory: the Mackie mode's. */
const ReceivedMapping& factoryMackieMapping();

/** The slot of the unit's layout that carries a control's record (1..98), by the order a mapping
    arrives in; 0 for an id the unit does not have. The jog wheel's ids 73 and 74 are its layer-0
    directions. */
int unitSlotOf (int controlId);

/** The messages the unit sends for a gesture on a control, read from the control's record in the
    mapping: one channel message for a button (with velocity 127) or a knob or jog step (relative
    values 01 clockwise, 41 counter-clockwise with the incremental pattern 64; 41 and 3F, one step
    off the centre, with the numerical one), the fader at its centre position, and in a Hui mapping
    a button as its zone and port messages and a fader as its high and low controller. Empty for
    a control set to no message or an id the unit does not have. */
std::vector<juce::MidiMessage> messagesOfControl (const ReceivedMapping& mapping, int controlId, Gesture gesture);
} // namespace keyloom
