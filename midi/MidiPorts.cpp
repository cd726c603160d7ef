/*
 * Joins the port lists of several backends into one and sends each request to open a port to the
 * backend that listed it. collect() stamps every entry with its backend's position, and
 * backendOf() turns that number back into a pointer. Opening by name takes a fresh listing first,
 * then opens the matching entry.
 */
#include "MidiPorts.h"
#include "JuceMidiBackend.h"
#include "VirtualMidiBus.h"

namespace keyloom
{
namespace
{
    juce::StringArray namesOf (const juce::Array<MidiPortInfo>& ports)
    {
        juce::StringArray names;

        for (const auto& port : ports)
            names.add (port.name);

        return names;
    }
} // namespace

MidiPorts::MidiPorts (std::vector<MidiBackend*> backendsToUse)
    : backends (std::move (backendsToUse))
{
}

MidiPorts& MidiPorts::getInstance()
{
    // Local statics are destroyed in reverse order of construction, so ports goes before the
    // system and the bus, whose addresses it holds.
    static JuceMidiBackend system;
    static MidiPorts ports ({ &system, &VirtualMidiBus::getInstance() });
    return ports;
}

// The member pointer selects outputs or inputs. If the first backend lists two ports and the
// second one, their backend values are 0, 0, 1.
juce::Array<MidiPortInfo> MidiPorts::collect (juce::Array<juce::MidiDeviceInfo> (MidiBackend::*listing)()) const
{
    juce::Array<MidiPortInfo> ports;

    for (size_t i = 0; i < backends.size(); ++i)
        for (const auto& device : (backends[i]->*listing)())
            ports.add ({ device.name, device.identifier, (int) i });

    return ports;
}

juce::Array<MidiPortInfo> MidiPorts::getOutputs() const
{
    return collect (&MidiBackend::getOutputs);
}

juce::Array<MidiPortInfo> MidiPorts::getInputs() const
{
    return collect (&MidiBackend::getInputs);
}

juce::StringArray MidiPorts::getOutputNames() const
{
    return namesOf (getOutputs());
}

juce::StringArray MidiPorts::getInputNames() const
{
    return namesOf (getInputs());
}

MidiBackend* MidiPorts::backendOf (const MidiPortInfo& port) const
{
    // With two backends, 0 and 1 are valid; the default -1, or a 2 from a longer list, gives
    // nullptr.
    return juce::isPositiveAndBelow (port.backend, backends.size()) ? backends[(size_t) port.backend] : nullptr;
}

std::unique_ptr<MidiOutputPort> MidiPorts::openOutput (const MidiPortInfo& port) const
{
    if (auto* backend = backendOf (port))
        return backend->openOutput ({ port.name, port.identifier });

    return nullptr;
}

std::unique_ptr<MidiInputPort> MidiPorts::openInput (const MidiPortInfo& port, MidiInputPort::Callback callback) const
{
    if (auto* backend = backendOf (port))
        return backend->openInput ({ port.name, port.identifier }, std::move (callback));

    return nullptr;
}

std::unique_ptr<MidiOutputPort> MidiPorts::openOutput (const juce::String& name) const
{
    // The port may vanish after this listing; the backend then returns nullptr.
    const auto ports = getOutputs();
    const auto index = indexOfPortNamed (ports, name);
    return index >= 0 ? openOutput (ports.getReference (index)) : nullptr;
}

std::unique_ptr<MidiInputPort> MidiPorts::openInput (const juce::String& name, MidiInputPort::Callback callback) const
{
    const auto ports = getInputs();
    const auto index = indexOfPortNamedIgnoringCase (ports, name);
    return index >= 0 ? openInput (ports.getReference (index), std::move (callback)) : nullptr;
}
} // namespace keyloom
