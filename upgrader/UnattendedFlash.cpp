#include "UnattendedFlash.h"

#include "MidiPorts.h"
#include "UpgradeMode.h"

namespace corvane
{
namespace
{
    juce::StringArray upgradeModePorts (const UpgradeEnvironment& environment)
    {
        juce::StringArray found;

        for (const auto& name : listOutputPorts (environment.ports.getOutputNames()))
            if (isUpgradeModePort (name))
                found.add (name);

        return found;
    }

    // Once the unit has left normal operation, every way out goes through here.
    juce::Result releaseAfter (const juce::Result& failure,
                               const UnattendedFlash& tool,
                               const UpgradeEnvironment& environment)
    {
        if (releaseUnits (false, environment))
            tool.say ("Sent the unit the reset command: it is back in normal operation");
        else
            tool.say ("Sent the unit the reset command, but it is still in "
                      "firmware-upgrade mode: switch it off and on");

        return failure;
    }
} // namespace

juce::Result flashUnattended (const juce::String& portName, ProductId product, const juce::MemoryBlock& image, FlashEngine::Listener& progress, const UnattendedFlash& tool, const UpgradeEnvironment& environment)
{
    // A unit already in upgrade mode cannot be told from the one this command
    // puts there.
    const auto before = upgradeModePorts (environment);

    if (! before.isEmpty())
        return juce::Result::fail (
            "A unit in firmware-upgrade mode is already listed (" + before.joinIntoString (", ") + "): finish its upgrade, or switch it off and on, then try again");

    tool.say ("Entering firmware-upgrade mode...");
    const auto entered =
        enterUpgradeMode (portName, product, tool.stopRequested, environment);

    juce::StringArray appeared;

    for (const auto& name : upgradeModePorts (environment))
        if (! before.contains (name))
            appeared.add (name);

    if (! entered || appeared.isEmpty())
    {
        const auto failure =
            juce::Result::fail ("The unit did not enter firmware-upgrade mode");
        return appeared.isEmpty() ? failure
                                  : releaseAfter (failure, tool, environment);
    }

    if (appeared.size() > 1)
        return releaseAfter (
            juce::Result::fail (
                juce::String (appeared.size()) + " units entered firmware-upgrade mode (" + appeared.joinIntoString (", ") + "): connect only the unit to upgrade, then try again"),
            tool,
            environment);

    const auto upgradePort = appeared[0];
    FlashEngine engine (environment);
    engine.openDevices (upgradePort);

    if (! engine.devicesOpen())
        return releaseAfter (
            juce::Result::fail ("Could not open the selected MIDI input device: " + upgradePort),
            tool,
            environment);

    tool.say ("Flashing " + juce::String ((int) image.getSize()) + " bytes through " + upgradePort);
    engine.loadFirmware (image);
    const auto result = engine.flash (product, progress, tool.stopRequested);
    engine.close();

    return result.wasOk() ? result : releaseAfter (result, tool, environment);
}
} // namespace corvane
