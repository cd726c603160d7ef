#pragma once

#include <juce_core/juce_core.h>
#include <memory>

namespace keyloom
{
struct VirtualPort;
class VirtualPortRegistry;

/** The creator's handle on a virtual port, as a simulated unit holds it. Every member may be
    called from any thread, including from the port's own delivery thread. Destroying the handle
    removes the port. */
class VirtualMidiPort
{
public:
    virtual ~VirtualMidiPort();

    /** The current name (the last one while the port was listed). */
    juce::String getName() const;

    /** The program lists the port under the new name from now on; ports it has open stay
        connected. */
    void rename (const juce::String& newName);

    /** Unlists the port and drops what is not yet delivered. The program's open outputs of it then
        send nowhere and its open inputs of it receive nothing more. Once this returns, the port's
        thread no longer runs a callback, unless this was called from that callback. */
    void remove();

    /** Waits until everything sent through the port so far has been delivered (or the port is
        removed); false on time-out. */
    bool waitUntilIdle (int timeoutMs) const;

protected:
    VirtualMidiPort (std::shared_ptr<VirtualPortRegistry> registry, std::shared_ptr<VirtualPort> port);

    std::shared_ptr<VirtualPortRegistry> registry;
    std::shared_ptr<VirtualPort> port;

private:
    JUCE_DECLARE_NON_COPYABLE (VirtualMidiPort)
};
} // namespace keyloom
