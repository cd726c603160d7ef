#include "UnattendedFlash.h"

#include "FirmwareUpgradeMidiInputHandler.h"
#include "MidiPorts.h"
#include "UpgradeMode.h"

namespace corvane
{
juce::Result flashUnattended (const juce::String& portName,
                              ProductId product,
                              const juce::MemoryBlock& image,
                              UpgradeOwner& progress,
                              const UnattendedFlash& tool,
                              const UpgradeEnvironment& environment)
{
    tool.say ("Entering firmware-upgrade mode...");

    if (! enterUpgradeMode (portName, product, tool.stopRequested, environment))
        return juce::Result::fail ("The unit did not enter firmware-upgrade mode");

    juce::String upgradePort;

    for (const auto& name : listOutputPorts (environment.ports.getOutputNames()))
    {
        if (isUpgradeModePort (name))
        {
            upgradePort = name;
            break;
        }
    }

    if (upgradePort.isEmpty())
        return juce::Result::fail ("No port of a unit in firmware-upgrade mode is listed");

    FirmwareUpgradeComponent::MidiInputHandler handler (progress, environment);
    handler.openDevices (upgradePort);

    if (! handler.devicesOpen())
        return juce::Result::fail ("Could not open the selected MIDI input device: " + upgradePort);

    tool.say ("Flashing " + juce::String ((int) image.getSize()) + " bytes through " + upgradePort);
    handler.loadFirmware (image);
    const auto result = handler.flash();
    handler.close();
    return result;
}
} // namespace corvane
