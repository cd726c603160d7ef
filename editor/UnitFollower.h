#pragma once

#include "ControlMatcher.h"
#include "UnitInput.h"

#include <functional>

namespace keyloom
{

// Follows the unit the editor is connected to: takes its messages over from the input's thread
// without blocking it and hands them on the message thread, each with the controls that send it
// in the current mode. The input stays open while the editor runs; a port that disappears simply
// falls silent until listenTo is called again.
class UnitFollower : private juce::AsyncUpdater
{
public:
    struct Heard
    {
        ControlMessage message;
        std::vector<int> controls; // in id order
    };

    explicit UnitFollower (const OrbiqPlus& model, MidiPorts& ports = MidiPorts::getInstance());
    ~UnitFollower() override;

    // Called on the message thread with what arrived, oldest first.
    std::function<void (const std::vector<Heard>&)> onHeard;

    // Closes the input, then opens the one named portName ignoring case; false when it cannot.
    bool listenTo (const juce::String& portName);
    bool isListening() const { return input.isOpen(); }
    juce::String getPortName() const { return input.getPortName(); }

    // Hands over everything that has arrived now instead of at the next turn of the message loop.
    void handOverNow() { handleUpdateNowIfNeeded(); }

    // Messages handed on since the editor began, and those lost because the ring was full.
    int getHandled() const { return handled; }
    int getLost() const { return input.getLost(); }

    // So many messages are handled in one turn of the message loop; the rest wait for the next.
    static constexpr int messagesPerTurn = 250;

private:
    void handleAsyncUpdate() override;

    const OrbiqPlus& model;
    UnitInput input;
    ControlMessageReader reader;
    std::vector<IncomingMessage> arrived;
    int handled = 0;

    JUCE_DECLARE_NON_COPYABLE (UnitFollower)
};

} // namespace keyloom
