#include "UpgradeMode.h"

#include "MidiPorts.h"
#include "UpgradePackets.h"

namespace corvane
{
namespace
{
    constexpr int enterAttempts = 3;
    constexpr int looksPerAttempt = 8;
    constexpr int pumpsPerLook = 5;
    constexpr int pumpMs = 100;

    bool upgradePortListed (const keyloom::MidiPorts& ports)
    {
        return countPortsContaining (upgradePortText, ports.getOutputNames()) > 0;
    }

    bool askToEnter (keyloom::MidiOutputPort& output, ProductId product, const std::function<bool()>& cancelled, const UpgradeEnvironment& environment)
    {
        for (int attempt = 0; attempt < enterAttempts; ++attempt)
        {
            environment.clock.pump (pumpMs);

            const auto commands = enterCommands (product);

            for (size_t i = 0; i < commands.size(); ++i)
            {
                // The second form follows the first after a short pause.
                if (i > 0)
                    environment.clock.pump (2);

                output.sendMessageNow (attentionMessage());
                output.sendMessageNow (commands[i]);
            }

            for (int look = 0; look < looksPerAttempt; ++look)
            {
                for (int i = 0; i < pumpsPerLook; ++i)
                    environment.clock.pump (pumpMs);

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
    environment.clock.pump (pumpMs);

    const auto name = portForDisplayName (portName, environment.ports.getOutputNames());
    auto output = environment.ports.openOutput (name);

    if (output == nullptr)
        return upgradePortListed (environment.ports);

    if (output->getName().containsIgnoreCase (upgradePortText))
        return true;

    return askToEnter (*output, product, cancelled, environment);
}

bool releaseUnits (bool developerTestMode, const UpgradeEnvironment& environment)
{
    const auto reset = commandPacket (UpgradeCommand::reset, 0x00);

    // Opened one by one as listed, so units whose ports share a name each get the command.
    for (const auto& port : environment.ports.getOutputs())
    {
        if (port.name.trim().isEmpty() || ! isUpgradeModePort (port.name, developerTestMode))
            continue;

        if (auto output = environment.ports.openOutput (port))
        {
            output->sendMessageNow (attentionMessage());
            environment.clock.pump (1);

            for (auto byte : reset)
            {
                output->sendMessageNow (nibbleNote (byte));
                environment.clock.pump (1);
            }
        }
    }

    environment.clock.pump (50);
    return countPortsContaining (upgradePortText, environment.ports.getOutputNames()) == 0;
}
} // namespace corvane
