/*
 * Switches simulated units into firmware-upgrade mode and resets them out of it again.
 * enterUpgradeMode gets a port name, a product and a cancel check that may be empty; the tests
 * then read the effect from the unit: its state, port name, received bytes and rejections. Waits
 * run on the fixture's simulated clock, which lets the listed units become idle, so a unit
 * destroyed in mid-test has to be taken off that list with forget.
 */
#include "UpgradePackets.h"
#include "UpgradeTestSupport.h"

namespace keyloom
{

namespace test
{
    namespace
    {
        using UpgradeMode = SimulatedUnits;
    } // namespace

    TEST_F (UpgradeMode, TheEnterCommandBringsUpTheUpgradeModePorts)
    {
        auto unit = makeUnit (UnitModel::surel);
        unit->setRecording (true);

        ASSERT_TRUE (enterUpgradeMode (unit->getPortName(), surelProduct, {}, environment));
        EXPECT_EQ (unit->getOperatingState(), OperatingState::firmwareUpgrade);
        EXPECT_EQ (unit->getPortName(), upgradePortText);
        EXPECT_EQ (ports.getInputNames(), juce::StringArray (upgradePortText));

        const auto received = unit->getReceivedBytes();
        // The first three bytes are the attention message, the other nine the enter command with
        // 0x21 for the Surel. Recording is switched on before the call so that both are captured.
        const juce::uint8 expected[] = { 0xef, 0x7f, 0x7f, 0xf0, 0x1d, 0x03, 0x01, 0x21, 0x00, 0x7f, 0x7f, 0xf7 };
        EXPECT_EQ (received, juce::MemoryBlock (expected, sizeof (expected)));
    }

    TEST_F (UpgradeMode, APortAlreadyInUpgradeModeNeedsNoCommand)
    {
        auto unit = makeUnit (UnitModel::vantor);
        ASSERT_TRUE (enterUpgradeMode (unit->getPortName(), vantorProduct, {}, environment));
        // Taken after the first entry, so that command is already counted; the second call must
        // add nothing.
        const auto handled = unit->getMessageCount();

        // The chooser shows the upgrade display name instead of the port's name.
        EXPECT_TRUE (enterUpgradeMode (upgradeDisplayName, vantorProduct, {}, environment));
        EXPECT_EQ (unit->getMessageCount(), handled);
    }

    TEST_F (UpgradeMode, GivesUpAfterThreeAttemptsOrWhenCancelled)
    {
        const struct
        {
            const char* name;
            bool cancel;
            int commandsSent;
            // Lower bounds in simulated time: three attempts of 100 + 8 * 500 = 4100 ms make 12300
            // ms, and a cancelled run takes at least 100 + 500 = 600 ms.
            juce::int64 leastMs;
        } cases[] = {
            { "unit ignores the command", false, 3, 3 * (100 + 8 * 500) },
            { "cancelled", true, 1, 100 + 500 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            auto unit = makeUnit (UnitModel::vantor);
            const auto start = clock.now();

            // The Surel's command: the Vantor refuses it and stays as it is.
            EXPECT_FALSE (enterUpgradeMode (
                unit->getPortName(), surelProduct, [&]
                { return c.cancel; },
                environment));
            // The Vantor rejects each Surel command, so the rejections count the attempts. Even
            // with cancel true from the start one command goes out: the cancel ends the waiting,
            // not the first send.
            EXPECT_EQ (unit->getRejections().size(), c.commandsSent);
            EXPECT_GE (clock.now() - start, c.leastMs);
            EXPECT_EQ (unit->getOperatingState(), OperatingState::normal);
            // The clock's idle check follows the raw pointers in units, and this unit is destroyed
            // at the end of the round.
            forget (*unit);
        }
    }

    TEST_F (UpgradeMode, AMissingPortEntersNothing)
    {
        // No unit was made, so the bus has no port of this name.
        EXPECT_FALSE (enterUpgradeMode ("Orbiq Vantor", vantorProduct, {}, environment));
    }

    TEST_F (UpgradeMode, ReleasingSendsTheResetToEveryUnitInUpgradeMode)
    {
        const struct
        {
            const char* name;
            // A fault in one unit must not keep the other from being reset, yet it makes
            // releaseAllUnits return false for the whole.
            std::vector<UpgradeFault> secondUnitFaults;
            bool released;
            OperatingState secondUnitState;
        } cases[] = {
            { "both units reset", {}, true, OperatingState::normal },
            { "the second unit refuses the reset", { { UpgradeFault::Step::reset, UpgradeFault::Kind::errorReply } }, false, OperatingState::firmwareUpgrade },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            auto first = makeUnit (UnitModel::vantor);
            auto second = makeUnit (UnitModel::vantor, c.secondUnitFaults);
            ASSERT_TRUE (enterUpgradeMode (first->getPortName(), vantorProduct, {}, environment));
            ASSERT_TRUE (enterUpgradeMode (second->getPortName(), vantorProduct, {}, environment));
            ASSERT_EQ (countPortsContaining (upgradePortText, ports.getOutputNames()), 2);

            EXPECT_EQ (releaseAllUnits (false, environment), c.released);
            EXPECT_EQ (first->getOperatingState(), OperatingState::normal);
            EXPECT_EQ (second->getOperatingState(), c.secondUnitState);
            EXPECT_EQ (first->getRejections(), juce::StringArray());
            forget (*first);
            forget (*second);
        }
    }
} // namespace test

} // namespace keyloom
