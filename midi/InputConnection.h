#pragma once

#include "MidiBatch.h"
#include "MidiInputPort.h"
#include <memory>
#include <mutex>
#include <vector>

namespace keyloom
{
/** The program's callback on one open virtual input. */
class InputConnection final
{
public:
    explicit InputConnection (MidiInputPort::Callback callback);

    /** Calls the callback if the connection is active. */
    void deliver (const juce::MidiMessage& message);

    /** Waits for a running callback unless called from that callback. */
    void setActive (bool shouldBeActive);

private:
    // Held while the callback runs, so that deactivating waits for it. Recursive, so that the
    // callback may stop or restart its own input.
    std::recursive_mutex callbackLock;
    bool active = false;
    MidiInputPort::Callback callback;

    JUCE_DECLARE_NON_COPYABLE (InputConnection)
};

/** The started inputs of one virtual port. Never locked while a callback runs, so a callback
    may open, start and stop inputs of the same port. */
class InputConnectionList final
{
public:
    InputConnectionList() = default;

    void attach (const std::shared_ptr<InputConnection>& connection);
    void detach (const InputConnection& connection);

    /** Hands every message of the batch to the inputs that were started when it came in. */
    void deliver (const MidiBatch& batch);

private:
    std::mutex lock;
    std::vector<std::shared_ptr<InputConnection>> connections;

    JUCE_DECLARE_NON_COPYABLE (InputConnectionList)
};
} // namespace keyloom
