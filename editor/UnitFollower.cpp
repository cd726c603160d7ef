/*
 * Carries the unit's messages from the input to onHeard in turns on the message thread, matching
 * them against the mapping as it stands in that turn.
 */
#include "UnitFollower.h"

namespace keyloom
{

UnitFollower::UnitFollower (const OrbiqPlus& modelToFollow, MidiPorts& ports)
    : model (modelToFollow)
    , input ([this]
             { triggerAsyncUpdate(); },
             ports)
{
}

UnitFollower::~UnitFollower()
{
    // Closed before the cancel, so that the input cannot trigger another update afterwards.
    input.close();
    cancelPendingUpdate();
}

bool UnitFollower::listenTo (const juce::String& portName)
{
    reader = ControlMessageReader();
    return input.open (portName);
}

void UnitFollower::handleAsyncUpdate()
{
    arrived.clear();
    input.read (arrived, messagesPerTurn);

    // A full turn may have left messages behind: 600 waiting are taken as 250, 250 and 100. After
    // exactly 250, the extra turn finds nothing and returns below.
    if (arrived.size() == (size_t) messagesPerTurn)
        triggerAsyncUpdate();

    if (arrived.empty())
        return;

    handled += (int) arrived.size();

    // The mapping may have changed since the last turn; one snapshot serves the whole turn.
    const ControlMatcher matcher (model);
    reader.setProtocol (matcher.getProtocol());

    std::vector<Heard> heard;

    for (const auto& message : arrived)
        if (auto controlMessage = reader.read (message.bytes.data(), message.size))
            heard.push_back ({ *controlMessage, matcher.controlsSending (*controlMessage) });

    if (! heard.empty() && onHeard)
        onHeard (heard);
}

} // namespace keyloom
