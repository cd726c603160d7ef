#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace keyloom
{

// A later start of the program hands a text to the running instance over a channel that only the
// same user can reach (Keyloom hands over the path of the file it was asked to open). The running
// instance passes the text on and never executes it.
namespace InstanceChannel
{
    // Where this user's running instance of the program named programName listens. Fails if no
    // place private to the user is found.
    juce::Result findDefaultAddress (const juce::String& programName, juce::String& address);

    // Sends the command line and waits for the listener's receipt. Until timeoutMs runs out it
    // keeps trying to connect, as the running instance may not be listening yet.
    juce::Result handOver (const juce::String& address, const juce::String& commandLine, int timeoutMs);
} // namespace InstanceChannel

// The running instance's end of the channel. Command lines reach the receiver on the message
// thread; none arrives after the listener is destroyed.
class InstanceListener
{
public:
    using Receiver = std::function<void (const juce::String& commandLine)>;

    InstanceListener (const juce::String& address, Receiver receiver);
    ~InstanceListener();

    // Starts listening. What an instance that crashed left at the address is replaced; a live
    // listener, or anything else found there, is left alone and fails the call.
    juce::Result start();

private:
    class Native;
    std::unique_ptr<Native> native;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstanceListener)
};

} // namespace keyloom
