/*
 * Checks flashUnattended on simulated units: it enters upgrade mode through the named port, writes
 * the image, and brings the unit back after a failure or a stop. The fixture's flash() hands it
 * two callbacks, one that collects its lines in said and one that asks stop, so a test sets stop
 * before it calls flash(). Simulated time lets a test place another unit's entry at an exact
 * moment within the tool's wait.
 */
#include "UnattendedFlash.h"
#include "UpgradePackets.h"
#include "UpgradeTestSupport.h"

namespace keyloom
{

// Flashing from the command-line tool: only the unit that was meant, and never left in upgrade mode.
namespace test
{
    namespace
    {
        // The pattern repeats every 256 bytes, so blocks look alike. That is enough here, as these
        // tests check how much arrived and not its content.
        juce::MemoryBlock imageOf (int size)
        {
            juce::MemoryBlock image ((size_t) size);

            for (int i = 0; i < size; ++i)
                image[i] = (char) (i * 11 + 5);

            return image;
        }

        struct UnattendedFlashTest : public SimulatedUnits
        {
            RecordingListener listener;
            juce::StringArray said;
            // Never stops unless a test replaces it. The tool's callback reads this member each
            // time it is asked, so it follows whatever was assigned last.
            std::function<bool()> stop = []
            { return false; };

            juce::Result flash (const SimulatedUnit& unit, ProductId product, const juce::MemoryBlock& image)
            {
                const UnattendedFlash tool { [this] (const juce::String& line)
                                             { said.add (line); },
                                             [this]
                                             { return stop(); } };
                return flashUnattended (unit.getPortName(), product, image, listener, tool, environment);
            }

            /** Sends the enter command to a unit as another program would. */
            void sendEnterCommand (const juce::String& portName, ProductId product)
            {
                auto output = ports.openOutput (portName);
                ASSERT_NE (output, nullptr);
                output->sendMessageNow (attentionMessage());
                output->sendMessageNow (enterCommands (product).front());
            }
        };
    } // namespace

    TEST_F (UnattendedFlashTest, WritesTheImageToTheUnitThatEntered)
    {
        auto unit = makeUnit (UnitModel::vantor);
        const auto image = imageOf (1025);

        const auto result = flash (*unit, vantorProduct, image);

        ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
        // 1025 bytes arrive as three whole blocks, since the unit stores the padding of the last
        // one too.
        EXPECT_EQ (unit->getReceivedImage().getSize(), 3u * blockSize);
        EXPECT_EQ (unit->getOperatingState(), OperatingState::normal);
        EXPECT_TRUE (said.contains ("Flashing 1025 bytes through Corvane firmware upgrade")) << said.joinIntoString ("\n");
    }

    TEST_F (UnattendedFlashTest, AnotherUnitAlreadyInUpgradeModeStopsItBeforeAnythingIsSent)
    {
        auto stuck = makeUnit (UnitModel::surel);
        auto unit = makeUnit (UnitModel::vantor);
        ASSERT_TRUE (enterUpgradeMode (stuck->getPortName(), surelProduct, {}, environment));
        // Entering has already cost this unit some messages, so the later count is compared with
        // this one and not with 0.
        const auto stuckHandled = stuck->getMessageCount();

        const auto result = flash (*unit, vantorProduct, imageOf (1024));

        EXPECT_EQ (result.getErrorMessage(),
                   "A unit in firmware-upgrade mode is already listed (Corvane firmware upgrade): finish its upgrade, or switch it off "
                   "and on, then try again");
        // Zero means that even the enter command was held back, not just the image.
        EXPECT_EQ (unit->getMessageCount(), 0);
        EXPECT_EQ (stuck->getMessageCount(), stuckHandled);
        EXPECT_EQ (stuck->getOperatingState(), OperatingState::firmwareUpgrade);
        EXPECT_EQ (unit->getOperatingState(), OperatingState::normal);
    }

    TEST_F (UnattendedFlashTest, TwoUnitsEnteringAtOnceAreRefusedAndReleased)
    {
        auto unit = makeUnit (UnitModel::vantor);
        auto other = makeUnit (UnitModel::vantor);
        // Taken before the flash, because the name changes once the unit enters upgrade mode and
        // the command has to go to its normal port.
        const auto otherPort = other->getPortName();

        // Someone else sends the other unit the command while the tool waits for its own unit.
        clock.scheduler() (150, [&]
                           { sendEnterCommand (otherPort, vantorProduct); });

        const auto result = flash (*unit, vantorProduct, imageOf (1024));

        const auto message = result.getErrorMessage();
        // Both units list the same name in upgrade mode, so the second one gets a number after it.
        EXPECT_TRUE (message.startsWith ("2 units entered firmware-upgrade mode (") && message.contains ("Corvane firmware upgrade 2")) << message;
        EXPECT_EQ (unit->getReceivedImage().getSize(), 0u);
        EXPECT_EQ (other->getReceivedImage().getSize(), 0u);
        EXPECT_EQ (unit->getOperatingState(), OperatingState::normal);
        // The tool also releases the unit it never sent the enter command to; otherwise that one
        // would stay in upgrade mode.
        EXPECT_EQ (other->getOperatingState(), OperatingState::normal);
    }

    TEST_F (UnattendedFlashTest, AFailureOrAStopAfterEnteringBringsTheUnitBack)
    {
        const struct
        {
            const char* name;
            std::vector<UpgradeFault> faults;
            // Counts acknowledged progress in blocks: with 2, the stop comes once blocks 0 and 1
            // are done.
            int stopAfterBlocks; // -1: never
            juce::String result;
            // A unit that gives no answer to block 1 has still stored it, so two blocks are kept.
            size_t bytesKept;
        } cases[] = {
            { "no answer to connect", { { UpgradeFault::Step::connect, UpgradeFault::Kind::silence } }, -1, "Could not connect to hardware", 0 },
            { "no answer to block 1", { { UpgradeFault::Step::block, UpgradeFault::Kind::silence, 1 } }, -1, "Could not write new firmware", 2 * blockSize },
            { "stopped after block 1", {}, 2, "Stopped between two packets", 2 * blockSize },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // Old progress could make stop fire before the first block, and an old line in said
            // could satisfy the last check without a reset in this case.
            listener = {};
            said.clear();
            auto unit = makeUnit (UnitModel::vantor, c.faults);
            // Set anew for each case because it refers to c, which lasts for one round only.
            // Progress is in bytes, so the block count is multiplied. The list is empty until the
            // first report, and back() must not be called on it then.
            stop = [&]
            { return c.stopAfterBlocks >= 0 && ! listener.progress.empty() && listener.progress.back().done >= c.stopAfterBlocks * blockSize; };

            // Four blocks, so a stop after two falls in the middle of the image.
            const auto result = flash (*unit, vantorProduct, imageOf (4 * blockSize));

            EXPECT_EQ (result.getErrorMessage(), c.result);
            EXPECT_EQ (unit->getReceivedImage().getSize(), c.bytesKept);
            EXPECT_EQ (unit->getRejections(), juce::StringArray()) << "only whole packets were sent";
            // Holds for all three cases, though the engine on its own leaves a unit in upgrade
            // mode when connecting or a block fails.
            EXPECT_EQ (unit->getOperatingState(), OperatingState::normal);
            EXPECT_TRUE (said.contains ("Sent the unit the reset command: it is back in normal operation")) << said.joinIntoString ("\n");
            forget (*unit);
        }
    }
} // namespace test

} // namespace keyloom
