/*
 * Takes one unit from normal operation through firmware-upgrade mode to a flashed image without
 * asking questions, and turns each failure into text to show. The upgrade-mode ports are listed
 * before and after the enter request, and the difference tells which unit this run has moved.
 * Exactly one port must have appeared before the FlashEngine opens it, loads the image and
 * flashes. Once a port has appeared, a failure first sends the reset command through releaseUnits,
 * so that the unit is not left waiting in upgrade mode. A successful flash returns without that
 * reset.
 */
#include "UnattendedFlash.h"

#include "MidiPorts.h"
#include "UpgradeMode.h"

namespace keyloom
{
namespace
{
    juce::String namesOf (const juce::Array<MidiPortInfo>& ports)
    {
        juce::StringArray names;

        for (const auto& port : ports)
            names.add (port.name);

        return names.joinIntoString (", ");
    }

    // Once the unit has left normal operation, every way out goes through here.
    juce::Result releaseAfter (const juce::Result& failure,
                               const juce::Array<MidiPortInfo>& appeared,
                               const UnattendedFlash& tool,
                               const UpgradeEnvironment& environment)
    {
        if (releaseUnits (appeared, environment))
            tool.say ("Sent the unit the reset command: it is back in normal operation");
        else
            tool.say ("Sent the unit the reset command, but it is still in "
                      "firmware-upgrade mode: switch it off and on");

        // Whether the reset worked is told through say alone; the caller still gets the original
        // failure.
        return failure;
    }
} // namespace

juce::Result flashUnattended (const juce::String& portName, ProductId product, const juce::MemoryBlock& image, FlashEngine::Listener& progress, const UnattendedFlash& tool, const UpgradeEnvironment& environment)
{
    // A unit already in upgrade mode cannot be told from the one this command
    // puts there.
    const auto before = listUpgradeModePorts (false, environment);

    if (! before.isEmpty())
        return juce::Result::fail (
            "A unit in firmware-upgrade mode is already listed (" + namesOf (before) + "): finish its upgrade, or switch it off and on, then try again");

    tool.say ("Entering firmware-upgrade mode...");
    const auto entered =
        enterUpgradeMode (portName, product, tool.stopRequested, environment);

    const auto appeared = portsThatAppeared (before, listUpgradeModePorts (false, environment));

    // A port can appear just after the last look, with entered false, and that unit still has to
    // be released. With nothing new listed there is no unit to reset.
    if (! entered || appeared.isEmpty())
    {
        const auto failure =
            juce::Result::fail ("The unit did not enter firmware-upgrade mode");
        return appeared.isEmpty() ? failure
                                  : releaseAfter (failure, appeared, tool, environment);
    }

    if (appeared.size() > 1)
        return releaseAfter (
            juce::Result::fail (
                juce::String (appeared.size()) + " units entered firmware-upgrade mode (" + namesOf (appeared) + "): connect only the unit to upgrade, then try again"),
            appeared,
            tool,
            environment);

    // One port is left here and none was listed before, so the name, which units in upgrade mode
    // share, is enough to open it.
    const auto upgradePort = appeared[0].name;
    FlashEngine engine (environment);
    engine.openDevices (upgradePort);

    if (! engine.devicesOpen())
        return releaseAfter (
            juce::Result::fail ("Could not open the selected MIDI input device: " + upgradePort),
            appeared,
            tool,
            environment);

    tool.say ("Flashing " + juce::String ((int) image.getSize()) + " bytes through " + upgradePort);
    engine.loadFirmware (image);
    const auto outcome = engine.flash (product, progress, tool.stopRequested);
    // Closed before a failure is handled, because releaseUnits opens the same output itself.
    engine.close();

    const auto result = outcome.wasOk() ? juce::Result::ok() : juce::Result::fail (outcome.getErrorMessage());

    return result.wasOk() ? result : releaseAfter (result, appeared, tool, environment);
}
} // namespace keyloom
