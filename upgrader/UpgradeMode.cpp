/*
 * Moves units into firmware-upgrade mode and back, judging success by the names and identifiers of
 * the listed MIDI outputs, not by a reply. enterUpgradeMode opens the unit's port and repeats the
 * enter command until an upgrade port is listed, the caller cancels or the attempts run out.
 * Callers compare listUpgradeModePorts from before and after with portsThatAppeared to learn which
 * units changed, and pass those to releaseUnits. The waits go through the environment's clock and
 * block the calling thread.
 */
#include "UpgradeMode.h"

#include "MidiPorts.h"
#include "UpgradePackets.h"

#include <algorithm>

namespace keyloom
{
namespace
{
    // Whether ports holds port, though a rename may have changed its name.
    bool holdsPort (const juce::Array<MidiPortInfo>& ports, const MidiPortInfo& port)
    {
        return std::any_of (ports.begin(), ports.end(), [&port] (const MidiPortInfo& held)
                            { return held.identifier == port.identifier && held.backend == port.backend; });
    }

    // One look comes after 5 * 100 = 500 ms and 8 looks make 4 s, so three attempts last a little
    // over 12 s.
    constexpr int enterAttempts = 3;
    constexpr int looksPerAttempt = 8;
    constexpr int waitsPerLook = 5;
    constexpr int waitMs = 100;

    bool upgradePortListed (const MidiPorts& ports)
    {
        return countPortsContaining (upgradePortText, ports.getOutputNames()) > 0;
    }

    // The enter command is sent afresh in each attempt, in case the unit missed the one before.
    bool askToEnter (MidiOutputPort& output, ProductId product, const std::function<bool()>& cancelled, const UpgradeEnvironment& environment)
    {
        for (int attempt = 0; attempt < enterAttempts; ++attempt)
        {
            environment.clock.wait (waitMs);

            const auto commands = enterCommands (product);

            for (size_t i = 0; i < commands.size(); ++i)
            {
                // The second form follows the first after a short pause.
                if (i > 0)
                    environment.clock.wait (2);

                output.sendMessageNow (attentionMessage());
                output.sendMessageNow (commands[i]);
            }

            for (int look = 0; look < looksPerAttempt; ++look)
            {
                for (int i = 0; i < waitsPerLook; ++i)
                    environment.clock.wait (waitMs);

                // The port is checked before cancelled, so a unit that has already entered counts
                // as success even if a stop was requested. A stop takes effect at the next look,
                // up to half a second later.
                if (upgradePortListed (environment.ports))
                    return true;

                if (cancelled != nullptr && cancelled())
                    return false;
            }
        }

        return false;
    }
} // namespace

bool enterUpgradeMode (const juce::String& portName, ProductId product, const std::function<bool()>& cancelled, const UpgradeEnvironment& environment)
{
    environment.clock.wait (waitMs);

    const auto name = portForDisplayName (portName, environment.ports.getOutputNames());
    auto output = environment.ports.openOutput (name);

    // A port that cannot be opened may belong to a unit that has already switched over, so a
    // listed upgrade port still counts as success.
    if (output == nullptr)
        return upgradePortListed (environment.ports);

    if (output->getName().containsIgnoreCase (upgradePortText))
        return true;

    return askToEnter (*output, product, cancelled, environment);
}

juce::Array<MidiPortInfo> listUpgradeModePorts (bool developerTestMode, const UpgradeEnvironment& environment)
{
    juce::Array<MidiPortInfo> found;

    for (const auto& port : environment.ports.getOutputs())
        if (port.name.trim().isNotEmpty() && ! isExcludedPort (port.name) && isUpgradeModePort (port.name, developerTestMode))
            found.add (port);

    return found;
}

juce::Array<MidiPortInfo> portsThatAppeared (const juce::Array<MidiPortInfo>& before, const juce::Array<MidiPortInfo>& after)
{
    juce::Array<MidiPortInfo> appeared;

    // With A listed before and A and B after, the result is B. A port that vanished in between is
    // ignored.
    for (const auto& port : after)
        if (! holdsPort (before, port))
            appeared.add (port);

    return appeared;
}

// Works on a fresh port list, so a unit that has gone or changed back since ports was taken gets
// no reset. An empty ports sends nothing and gives true after the 50 ms wait.
bool releaseUnits (const juce::Array<MidiPortInfo>& ports, const UpgradeEnvironment& environment)
{
    const auto reset = commandPacket (UpgradeCommand::reset, 0x00);
    // Both tests are needed: the name shows that the port is still in upgrade mode, the identifier
    // that it is one of the caller's.
    const auto isOneOf = [&ports] (const MidiPortInfo& port)
    {
        return isUpgradeModePort (port.name, true) && holdsPort (ports, port);
    };

    for (const auto& port : environment.ports.getOutputs())
    {
        if (! isOneOf (port))
            continue;

        if (auto output = environment.ports.openOutput (port))
        {
            output->sendMessageNow (attentionMessage());
            environment.clock.wait (1);

            // Each byte of the packet travels as its own note with 1 ms after it, so the 17 bytes
            // take about 17 ms per unit.
            for (auto byte : reset)
            {
                output->sendMessageNow (nibbleNote (byte));
                environment.clock.wait (1);
            }
        }
    }

    // Gives the units time to leave the port list before it is read again; looking at once could
    // still find the old names.
    environment.clock.wait (50);

    for (const auto& port : environment.ports.getOutputs())
        if (isOneOf (port) && port.name.contains (upgradePortText))
            return false;

    return true;
}

bool releaseAllUnits (bool developerTestMode, const UpgradeEnvironment& environment)
{
    return releaseUnits (listUpgradeModePorts (developerTestMode, environment), environment);
}
} // namespace keyloom
