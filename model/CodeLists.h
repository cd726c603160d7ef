#pragma once

#include "ControlTypes.h"

namespace keyloom
{

// For every mode and kind there are two lists: the code list, which captions and the transfer's
// fader rule use, and the message list, which the editor's message picker shows. Lists of the jog
// wheel depend on the jog layer being edited. An index outside a list gives the code or value 0
// and the empty name; a kind outside the five has empty lists.

// ProTools code of entry i of a kind's list; 0 outside the list. In jog layer 0 every entry of the
// jog wheel is 17.
int ptCode (ControlKind kind, int index, int jogLayer);

// ProTools default code of the buttons with kind index 40..63; 0 for any other index.
int ptDefault (int index);

int codeCount (ControlMode mode, ControlKind kind, int jogLayer);
int codeAt (ControlMode mode, ControlKind kind, int index, int jogLayer);
juce::String codeName (ControlMode mode, ControlKind kind, int index, int jogLayer);

// The first index whose code is the value; 0 when there is none.
int codePosition (ControlMode mode, ControlKind kind, int value, int jogLayer);

int messageCount (ControlMode mode, ControlKind kind, int jogLayer);
int messageValue (ControlMode mode, ControlKind kind, int index, int jogLayer);

// In the Mcp modes the name depends on the status nibble of the message: controller names for 0xB,
// pitch-bend names for 0xE and 0, note and function names otherwise; "(err)" for a kind outside
// the five. In the Hui modes the nibble plays no part.
juce::String messageName (ControlMode mode, ControlKind kind, int index, int typeNibble, int jogLayer);

// The first index whose value is the value; -1 when there is none.
int messagePosition (ControlMode mode, ControlKind kind, int value, int jogLayer);

} // namespace keyloom
