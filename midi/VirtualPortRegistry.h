#pragma once

#include "DeliveryThread.h"
#include "InputConnection.h"
#include <juce_audio_devices/juce_audio_devices.h>

namespace keyloom
{
/** Which list of the program a virtual port appears in. */
enum class VirtualPortKind
{
    output,
    input
};

/** The shared state of one virtual port. */
struct VirtualPort
{
    VirtualPortKind kind;
    juce::String identifier;

    /** Guarded by the registry's lock. */
    juce::String name;

    /** Inputs only: the program's started inputs of this port. */
    std::shared_ptr<InputConnectionList> connections;

    std::shared_ptr<DeliveryThread> delivery;
};

/** The virtual ports that exist now, in the order of their creation. Its lock is never held while
    a sink or callback runs or while a delivery thread is joined. */
class VirtualPortRegistry final
{
public:
    VirtualPortRegistry() = default;

    /** Gives the port its identifier and lists it last. */
    void add (const std::shared_ptr<VirtualPort>& port);

    /** Takes the port out of the list and stops its delivery; later calls do nothing. */
    void remove (const VirtualPort& port);

    /** Does nothing once the port is removed. */
    void rename (VirtualPort& port, const juce::String& newName);
    juce::String nameOf (const VirtualPort& port);

    juce::Array<juce::MidiDeviceInfo> list (VirtualPortKind kind);

    /** nullptr when no port of that kind has the identifier now. */
    std::shared_ptr<VirtualPort> find (VirtualPortKind kind, const juce::String& identifier);

private:
    /** Call with the lock held. */
    std::vector<std::shared_ptr<VirtualPort>>::iterator position (const VirtualPort& port);

    std::mutex lock;
    std::vector<std::shared_ptr<VirtualPort>> ports;
    juce::int64 nextId = 1;

    JUCE_DECLARE_NON_COPYABLE (VirtualPortRegistry)
};
} // namespace keyloom
