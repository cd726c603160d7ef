/*
 * Hands incoming MIDI messages to the callbacks of started inputs. The list copies its receivers
 * under one lock, then each connection checks its active flag under a lock of its own, held
 * through the callback.
 */
#include "InputConnection.h"
#include <algorithm>

namespace keyloom
{
InputConnection::InputConnection (MidiInputPort::Callback callbackToUse)
    : callback (std::move (callbackToUse))
{
}

void InputConnection::deliver (const juce::MidiMessage& message)
{
    const std::lock_guard<std::recursive_mutex> guard (callbackLock);

    if (active)
        callback (message);
}

void InputConnection::setActive (bool shouldBeActive)
{
    const std::lock_guard<std::recursive_mutex> guard (callbackLock);
    active = shouldBeActive;
}

void InputConnectionList::attach (const std::shared_ptr<InputConnection>& connection)
{
    const std::lock_guard<std::mutex> guard (lock);

    // Starting an input twice lists it once; otherwise its callback would get each message twice.
    if (std::find (connections.begin(), connections.end(), connection) == connections.end())
        connections.push_back (connection);
}

void InputConnectionList::detach (const InputConnection& connection)
{
    const std::lock_guard<std::mutex> guard (lock);
    connections.erase (std::remove_if (connections.begin(),
                                       connections.end(),
                                       [&] (const auto& c)
                                       { return c.get() == &connection; }),
                       connections.end());
}

void InputConnectionList::deliver (const MidiBatch& batch)
{
    std::vector<std::shared_ptr<InputConnection>> receivers;

    {
        const std::lock_guard<std::mutex> guard (lock);
        // The copy keeps a connection alive even if it is detached during the delivery; its active
        // flag then decides whether the rest of the batch reaches it.
        receivers = connections;
    }

    for (const auto& message : batch.messages)
        for (const auto& connection : receivers)
            connection->deliver (message);
}
} // namespace keyloom
