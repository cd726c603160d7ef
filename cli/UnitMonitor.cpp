/*
 * Reads the messages waiting in the unit's input and prints a line for each. A message is decoded
 * twice: by itself for its MIDI meaning, and through the protocol reader, whose result the matcher
 * turns into control ids. The reader sees the messages once each and in order, because a Hui
 * control takes two of them, a zone and then its port.
 */
#include "UnitMonitor.h"

namespace keyloom
{

namespace
{
    juce::String controlsText (const std::vector<int>& ids)
    {
        if (ids.empty())
            return "no control";

        juce::StringArray texts;

        for (auto id : ids)
            texts.add (juce::String (id));

        return (ids.size() == 1 ? "control " : "controls ") + texts.joinIntoString (", ");
    }
} // namespace

UnitMonitor::UnitMonitor (const OrbiqPlus& model, std::ostream& outToUse)
    : matcher (model)
    , reader (matcher.getProtocol())
    , out (outToUse)
    , input ({})
{
}

bool UnitMonitor::open (const juce::String& portName)
{
    // Taken before the port is opened, so that the times count from no later than the opening.
    startMs = juce::Time::getMillisecondCounterHiRes();
    return input.open (portName);
}

juce::String UnitMonitor::describe (const IncomingMessage& message)
{
    // A message of two bytes has no third to show, so zero stands in for it.
    const ControlMessage raw { false, message.bytes[0], message.bytes[1], message.size > 2 ? message.bytes[2] : juce::uint8 (0) };
    auto bytes = juce::String::toHexString (message.bytes.data(), message.size).toUpperCase();
    auto line = bytes.paddedRight (' ', 9) + "  " + raw.meaning();
    auto read = reader.read (message.bytes.data(), message.size);

    // A Hui zone message alone names no control yet, so it is told apart from a message that
    // matches nothing.
    if (! read.has_value())
        return line + (matcher.getProtocol() == ControlProtocol::Hui && raw.data1 == 0x0F ? "  (Hui zone, its port follows)" : "  -> no control");

    if (read->huiPort)
        line << "  = " << read->meaning();

    return line + "  -> " + controlsText (matcher.controlsSending (*read));
}

int UnitMonitor::printArrived()
{
    // The vector is a member so that its storage is reused from poll to poll.
    arrived.clear();
    input.read (arrived);

    for (const auto& message : arrived)
        out << juce::String (message.timeMs - startMs, 3).paddedLeft (' ', 10) << " ms  " << describe (message) << "\n";

    out.flush();
    printed += (int) arrived.size();
    return (int) arrived.size();
}

} // namespace keyloom
