#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

// A later start of the program hands a text to the running instance through a Unix socket in a
// folder that only the same user can enter (Keyloom hands over the path of the file it was asked
// to open). The running instance passes the text on and never executes it.
namespace InstanceChannel
{
// The socket for this user: in runtimeDir (normally $XDG_RUNTIME_DIR) when that is a folder
// private to the user, else in the private folder "Keyloom-<uid>" below fallbackParent, which
// is created if missing. Fails if neither is private to the user.
juce::Result findSocketFile (const juce::String& runtimeDir,
                             const juce::File& fallbackParent,
                             juce::File& socketFile);

// findSocketFile with $XDG_RUNTIME_DIR and /tmp.
juce::Result findDefaultSocketFile (juce::File& socketFile);

// Sends the command line and waits for the listener's receipt. Until timeoutMs runs out it
// keeps trying to connect, as the running instance may not be listening yet.
juce::Result handOver (const juce::File& socketFile, const juce::String& commandLine, int timeoutMs);
} // namespace InstanceChannel

// The running instance's end of the channel. Command lines reach the receiver on the message
// thread; none arrives after the listener is destroyed.
class InstanceListener : private juce::Thread
{
public:
    using Receiver = std::function<void (const juce::String& commandLine)>;

    InstanceListener (const juce::File& socketFile, Receiver receiver);
    ~InstanceListener() override;

    // Binds the socket and starts listening. A socket file left by an instance that crashed is
    // replaced; a live listener or a file that is not a socket is left alone and fails the call.
    juce::Result start();

private:
    void run() override;
    void serve (int client);

    const juce::File socketFile;
    std::shared_ptr<Receiver> receiver;
    int listenFd = -1;
    juce::uint64 boundDevice = 0, boundInode = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstanceListener)
};
