/*
 * Ties a creator's handle to one port through two shared pointers. Naming and removal go through
 * the registry, whose lock guards the name and the list, while waiting and sending go straight to
 * the port's delivery thread.
 */
#include "VirtualMidiInput.h"
#include "VirtualMidiOutput.h"
#include "VirtualPortRegistry.h"

namespace keyloom
{
VirtualMidiPort::VirtualMidiPort (std::shared_ptr<VirtualPortRegistry> registryToUse, std::shared_ptr<VirtualPort> portToUse)
    : registry (std::move (registryToUse))
    , port (std::move (portToUse))
{
}

VirtualMidiPort::~VirtualMidiPort()
{
    // After an explicit remove() the registry no longer finds the port, so this second call does
    // nothing.
    remove();
}

juce::String VirtualMidiPort::getName() const
{
    return registry->nameOf (*port);
}

void VirtualMidiPort::rename (const juce::String& newName)
{
    registry->rename (*port, newName);
}

void VirtualMidiPort::remove()
{
    registry->remove (*port);
}

bool VirtualMidiPort::waitUntilIdle (int timeoutMs) const
{
    return port->delivery->waitUntilIdle (timeoutMs);
}

VirtualMidiOutput::VirtualMidiOutput (std::shared_ptr<VirtualPortRegistry> registryToUse, std::shared_ptr<VirtualPort> portToUse)
    : VirtualMidiPort (std::move (registryToUse), std::move (portToUse))
{
}

VirtualMidiInput::VirtualMidiInput (std::shared_ptr<VirtualPortRegistry> registryToUse, std::shared_ptr<VirtualPort> portToUse)
    : VirtualMidiPort (std::move (registryToUse), std::move (portToUse))
{
}

void VirtualMidiInput::send (const juce::MidiMessage& message)
{
    MidiBatch batch { { message }, MidiBatch::Clock::now() };
    // The stamp goes on the batch's own copy of the message; 2500 ms becomes 2.5 s.
    batch.messages.front().setTimeStamp (juce::Time::getMillisecondCounterHiRes() * 0.001);
    port->delivery->push (std::move (batch));
}
} // namespace keyloom
