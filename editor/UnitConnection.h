#pragma once

#include "DeviceWorker.h"
#include "MidiPorts.h"
#include "PromptGate.h"
#include "UnitFollower.h"

namespace keyloom
{

// The unit the editor works with: choosing its port, listening to what it sends, and sending it
// the shown mapping on the device worker, so that the window keeps painting meanwhile.
class UnitConnection
{
public:
    UnitConnection (OrbiqPlus& model, PromptGate& gate, juce::Component& view, MidiPorts& ports);

    // Connect: the device chooser, then listening to the chosen unit. With no Orbiq unit to choose,
    // or a chosen unit that cannot be listened to, a box says so and what to do.
    void connect();

    // Listens to the input of the chosen unit's port (the input named like the chosen output),
    // closing the one listened to before; false when it cannot be opened.
    bool listenToUnit();

    // Listens to the chosen unit unless that is done already; when it cannot, what to do about it.
    juce::Result hearUnit();
    UnitFollower& getUnitFollower() { return unitFollower; }

    // Send Data: the shown mapping goes out to the chosen port, after asking when the connected
    // unit is the other product; the outcome is told in a box.
    void send();

    // The transfer has started and its outcome is not yet shown.
    bool isSending() const { return sending; }

    // Runs then once the transfer going out has ended, in place of telling its outcome; at once
    // when none is going out. A later call replaces one still waiting.
    void afterSending (std::function<void()> then);

    // Told when a transfer starts and when it ends.
    std::function<void (bool sending)> onSendingChanged;

private:
    void choosePort (const juce::StringArray& outputs, bool showAll);
    juce::Result listenOrSayWhy();
    void sendShownMapping();
    void showSending (bool on);
    void mappingSent (const juce::Result& result, const juce::String& deviceName);

    OrbiqPlus& model;
    PromptGate& gate;
    juce::Component& view;
    MidiPorts& ports;
    UnitFollower unitFollower;

    bool sending = false;
    std::function<void()> whenSent;

    // Last, so that its thread has ended before anything a job's report could reach is destroyed.
    DeviceWorker deviceWorker;

    JUCE_DECLARE_NON_COPYABLE (UnitConnection)
};

} // namespace keyloom
