#pragma once

#include "ControlMatcher.h"
#include "UnitInput.h"

#include <ostream>

namespace keyloom
{

// Prints what a unit sends, a line a message as it arrives: the time since listening began, the
// bytes, their meaning in MIDI terms and the controls that send them in the model's current
// mapping. Reading and printing happen on the caller's thread.
class UnitMonitor
{
public:
    UnitMonitor (const OrbiqPlus& model, std::ostream& out);

    // False when no input of that name (ignoring case) can be opened.
    bool open (const juce::String& portName);
    juce::String getPortName() const { return input.getPortName(); }

    // Prints every message that has arrived; returns how many.
    int printArrived();

    int getPrinted() const { return printed; }
    int getLost() const { return input.getLost(); }

    // One printed line, without the time: "90 18 7F  Note On 24 (C1) velocity 127 channel 1  -> control 25".
    juce::String describe (const IncomingMessage& message);

private:
    const ControlMatcher matcher;
    ControlMessageReader reader;
    std::ostream& out;
    UnitInput input;
    double startMs = 0;
    int printed = 0;
    std::vector<IncomingMessage> arrived;
};

} // namespace keyloom
