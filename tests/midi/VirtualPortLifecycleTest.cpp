/*
 * Follows open connections while the virtual ports behind them are renamed, removed or replaced.
 * Handles from the bus change the ports, and handles that MidiPorts opened earlier then send or
 * receive, to show which messages still get through. A rename keeps the connections working, while
 * a removal ends them for good, even if a port of the same name appears later. The last two tests
 * cover changes made while a port's own receiver is running.
 */
#include "MidiPorts.h"
#include "MidiTestHelpers.h"
#include "VirtualMidiBus.h"
#include <atomic>
#include <gtest/gtest.h>

namespace keyloom
{

namespace test
{
    namespace
    {
        struct Lifecycle : public ::testing::Test
        {
            VirtualMidiBus bus;
            MidiPorts ports { { &bus } };

            /** Gives a queued message time to arrive where it should not. */
            static void settle() { std::this_thread::sleep_for (std::chrono::milliseconds (30)); }
        };
    } // namespace

    TEST_F (Lifecycle, RenamedPortKeepsItsPlaceAndItsOpenConnections)
    {
        Inbox unitSide, programSide;
        // Takes the first place in the list, so that a renamed port that was removed and added
        // again, or sorted anew, could not pass unnoticed in every case.
        auto before = bus.createOutput ("Before", {});
        auto unitOutput = bus.createOutput ("Orbiq Vantor", unitSide.receiver());
        auto unitInput = bus.createInput ("Orbiq Vantor");

        auto output = ports.openOutput ("Orbiq Vantor");
        auto input = ports.openInput ("Orbiq Vantor", programSide.callback());
        ASSERT_NE (output, nullptr);
        ASSERT_NE (input, nullptr);
        input->start();

        unitOutput->rename ("Corvane firmware upgrade");
        unitInput->rename ("Corvane firmware upgrade");

        EXPECT_EQ (unitOutput->getName(), "Corvane firmware upgrade");
        EXPECT_EQ (ports.getOutputNames(), juce::StringArray ("Before", "Corvane firmware upgrade"));
        EXPECT_EQ (ports.getInputNames(), juce::StringArray ("Corvane firmware upgrade"));
        // An open handle keeps the name it was opened with, although that name no longer opens
        // anything.
        EXPECT_EQ (output->getName(), "Orbiq Vantor");
        EXPECT_EQ (ports.openOutput ("Orbiq Vantor"), nullptr);

        // Sends in both directions, since input and output are separate ports and each has to keep
        // its connection.
        output->sendMessageNow (numbered (1));
        unitInput->send (numbered (2));
        ASSERT_TRUE (unitSide.waitFor (1));
        ASSERT_TRUE (programSide.waitFor (1));
        EXPECT_EQ (numbersOf (unitSide.getMessages()), std::vector<int> { 1 });
        EXPECT_EQ (numbersOf (programSide.getMessages()), std::vector<int> { 2 });
    }

    TEST_F (Lifecycle, SendingToARemovedPortGoesNowhere)
    {
        Inbox unitSide;
        auto unit = bus.createOutput ("Unit", unitSide.receiver());
        auto output = ports.openOutput ("Unit");
        ASSERT_NE (output, nullptr);

        unit->remove();
        EXPECT_TRUE (ports.getOutputNames().isEmpty());
        EXPECT_EQ (ports.openOutput ("Unit"), nullptr);

        // The program's handle stays usable after the removal: single messages and blocks are both
        // accepted and dropped.
        output->sendMessageNow (numbered (1));
        juce::MidiBuffer block;
        block.addEvent (numbered (2), 0);
        output->sendBlockOfMessagesNow (block);
        // Nothing signals that a message was dropped, so the check below can only follow a fixed
        // pause.
        settle();

        EXPECT_TRUE (unitSide.getMessages().empty());
        // Renaming a removed port has no effect, and its handle goes on reporting the last name it
        // had.
        unit->rename ("Renamed after removal");
        EXPECT_EQ (unit->getName(), "Unit");
    }

    TEST_F (Lifecycle, InputOfARemovedPortStopsReceivingEvenFromANewPortOfTheSameName)
    {
        Inbox inbox;
        auto unit = bus.createInput ("Unit");
        auto input = ports.openInput ("Unit", inbox.callback());
        ASSERT_NE (input, nullptr);
        input->start();

        unit->send (numbered (1));
        // Makes sure that the first message arrived before the port goes, so that the final list
        // can be exactly { 1 }.
        ASSERT_TRUE (inbox.waitFor (1));

        unit->remove();
        // Covers the old handle, which may still be asked to send. The message after it covers a
        // new port that happens to have the same name.
        unit->send (numbered (2));

        auto replugged = bus.createInput ("Unit");
        replugged->send (numbered (3));
        settle();

        EXPECT_EQ (numbersOf (inbox.getMessages()), std::vector<int> { 1 });
        // Stopping and closing must still work on an input whose port is gone.
        input->stop();
        input.reset();
    }

    TEST_F (Lifecycle, RemovalWaitsForTheReceiverToReturn)
    {
        std::atomic<bool> entered { false }, finished { false };
        auto unit = bus.createOutput ("Unit", [&] (const MidiBatch&)
                                      {
                                      entered = true;
                                      std::this_thread::sleep_for (std::chrono::milliseconds (100));
                                      finished = true; });
        auto output = ports.openOutput ("Unit");
        ASSERT_NE (output, nullptr);
        output->sendMessageNow (numbered (1));

        // The removal has to come while the receiver is running. Any earlier, the message might
        // never be delivered and finished would stay false.
        while (! entered)
            std::this_thread::yield();

        // Has to block for the rest of the receiver's sleep. The receiver uses locals of this
        // test, which must not go away while it runs.
        unit.reset();
        EXPECT_TRUE (finished);
    }

    // A unit that receives the command to enter its firmware-upgrade mode changes its ports from its
    // own delivery thread, in either of the two ways a device can.
    TEST_F (Lifecycle, UnitChangesItsPortsFromItsOwnReceiver)
    {
        const juce::String normalName ("Orbiq Vantor"), upgradeName ("Corvane firmware upgrade");

        enum class Way
        {
            rename,
            replug
        };

        for (auto way : { Way::rename, Way::replug })
        {
            SCOPED_TRACE (way == Way::rename ? "rename" : "replug");

            Inbox upgradeSide;
            // Guards the unit handle, which both the test thread and the port's delivery thread
            // use.
            std::mutex unitLock;
            std::unique_ptr<VirtualMidiOutput> unit;

            const auto enterUpgradeMode = [&] (const MidiBatch&)
            {
                const std::lock_guard<std::mutex> guard (unitLock);

                if (way == Way::rename)
                {
                    unit->rename (upgradeName);
                    return;
                }

                // Destroys the handle of the very port whose thread runs this.
                unit = bus.createOutput (upgradeName, upgradeSide.receiver());
            };

            {
                const std::lock_guard<std::mutex> guard (unitLock);
                unit = bus.createOutput (normalName, enterUpgradeMode);
            }

            // Any message serves as the command, because the receiver does not look at the batch.
            ports.openOutput (normalName)->sendMessageNow (numbered (1));

            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (waitMs);

            // When replugging, the new port is created before the assignment destroys the old
            // handle, so both names can be listed for a moment. Only the exact list of one name
            // ends the wait.
            while (ports.getOutputNames() != juce::StringArray (upgradeName) && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));

            ASSERT_EQ (ports.getOutputNames(), juce::StringArray (upgradeName));

            // Only the replugged port has the new receiver that fills upgradeSide. A renamed port
            // still has the old one, which would just rename it again.
            if (way == Way::replug)
            {
                auto output = ports.openOutput (upgradeName);
                ASSERT_NE (output, nullptr);
                output->sendMessageNow (numbered (2));
                ASSERT_TRUE (upgradeSide.waitFor (1));
                EXPECT_EQ (numbersOf (upgradeSide.getMessages()), std::vector<int> { 2 });
            }

            // The names can change before the receiver is done with the handle, so the lock holds
            // back the reset until the receiver has let go of it.
            const std::lock_guard<std::mutex> guard (unitLock);
            unit.reset();
        }
    }
} // namespace test

} // namespace keyloom
