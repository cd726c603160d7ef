#pragma once

#include "MappingTransfer.h"

namespace keyloom
{
class MidiOutputPort;
class MidiPorts;
} // namespace keyloom

// Hands a plan to an open port, batch by batch: single messages with sendMessageNow, the others
// through a MidiBuffer with sendBlockOfMessagesNow. After each batch it waits at least the batch's
// waitAfter, counted from the moment the port took the batch, and as little more as it can.
void playTransferPlan (const TransferPlan& plan, keyloom::MidiOutputPort& port);

// What OrbiqPlus::sendMapping does, on the given ports: opens the output named by the model's
// device name (exact match), stores the product id, plays the plan of the current mapping and
// closes the port. Fails with "No device selected", "<name>: device does not exist" or
// "<name>: could not open device", sending nothing.
juce::Result sendMappingThrough (OrbiqPlus& model, const keyloom::MidiPorts& ports);
