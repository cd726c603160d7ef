/*
 * Keeps the listed ports in a vector that one mutex guards together with their names. Lookups scan
 * it from the oldest port on, and removal takes two steps: unlist under the lock, then stop
 * delivery without it.
 */
#include "VirtualPortRegistry.h"
#include <algorithm>

namespace keyloom
{
void VirtualPortRegistry::add (const std::shared_ptr<VirtualPort>& port)
{
    const std::lock_guard<std::mutex> guard (lock);
    // The counter only rises, so a removed port's identifier is not given out again.
    port->identifier = "keyloom-virtual-" + juce::String (nextId++);
    ports.push_back (port);
}

std::vector<std::shared_ptr<VirtualPort>>::iterator VirtualPortRegistry::position (const VirtualPort& port)
{
    return std::find_if (ports.begin(), ports.end(), [&] (const auto& p)
                         { return p.get() == &port; });
}

void VirtualPortRegistry::remove (const VirtualPort& port)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        const auto found = position (port);

        if (found == ports.end())
            return;

        // This drops only the list's share of the port; the caller must own another for the stop()
        // below.
        ports.erase (found);
    }

    // A callback still running may ask for the lock, as getName() does, so waiting for it with the
    // lock held would deadlock.
    port.delivery->stop();
}

void VirtualPortRegistry::rename (VirtualPort& port, const juce::String& newName)
{
    const std::lock_guard<std::mutex> guard (lock);

    if (position (port) != ports.end())
        port.name = newName;
}

juce::String VirtualPortRegistry::nameOf (const VirtualPort& port)
{
    const std::lock_guard<std::mutex> guard (lock);
    return port.name;
}

juce::Array<juce::MidiDeviceInfo> VirtualPortRegistry::list (VirtualPortKind kind)
{
    const std::lock_guard<std::mutex> guard (lock);
    juce::Array<juce::MidiDeviceInfo> result;

    for (const auto& port : ports)
        if (port->kind == kind)
            result.add ({ port->name, port->identifier });

    return result;
}

std::shared_ptr<VirtualPort> VirtualPortRegistry::find (VirtualPortKind kind, const juce::String& identifier)
{
    const std::lock_guard<std::mutex> guard (lock);

    for (const auto& port : ports)
        if (port->kind == kind && port->identifier == identifier)
            return port;

    return nullptr;
}
} // namespace keyloom
