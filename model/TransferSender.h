#pragma once

#include "MappingTransfer.h"

#include <atomic>

namespace keyloom
{
class MidiOutputPort;
class MidiPorts;

// Hands a plan to an open port, batch by batch: single messages with sendMessageNow, the others
// through a MidiBuffer with sendBlockOfMessagesNow. After each batch it waits at least the batch's
// waitAfter, counted from the moment the port took the batch, and as little more as it can. A stop
// request ends it between two batches; false when it did.
bool playTransferPlan (const TransferPlan& plan, MidiOutputPort& port, const std::atomic<bool>& stopRequested);

// Opens the output named deviceName (exact match) among the ports, plays the plan and closes the
// port; from any thread. Fails with "No device selected", "<name>: device does not exist" or
// "<name>: could not open device", sending nothing, and with "<name>: the transfer was stopped"
// when a stop request ended it.
juce::Result sendTransferPlan (const TransferPlan& plan, const juce::String& deviceName, const MidiPorts& ports, const std::atomic<bool>& stopRequested);

// Where a mapping was sent from, which decides how the next step is worded.
enum class SendingFrom
{
    editor,
    commandLine
};

// What the user can do after a failure of sendTransferPlan to the device; empty where nothing
// helps or the result is no such failure.
juce::String whatToDoAfter (const juce::Result& sent, const juce::String& deviceName, SendingFrom from);

// What OrbiqPlus::sendMapping does, on the given ports: sends the plan of the current mapping to
// the model's device.
juce::Result sendMappingThrough (const OrbiqPlus& model, const MidiPorts& ports);

} // namespace keyloom
