/*
 * Checks what passes through virtual MIDI ports, in which order, on which thread and with which
 * time. Messages go from a port opened by name to a receiver on the bus, or from a bus input to a
 * program callback that has been started. Delivery happens on other threads, so the tests wait for
 * an expected count in an Inbox or a MidiRecorder before they compare bytes, numbers, batches or
 * stamps.
 */
#include "MidiPorts.h"
#include "MidiRecorder.h"
#include "MidiTestHelpers.h"
#include "VirtualMidiBus.h"
#include <gtest/gtest.h>

namespace keyloom
{

namespace test
{
    namespace
    {
        struct Delivery : public ::testing::Test
        {
            VirtualMidiBus bus;
            MidiPorts ports { { &bus } };
        };

        std::vector<juce::uint8> bytesOf (const juce::MidiMessage& message)
        {
            return { message.getRawData(), message.getRawData() + message.getRawDataSize() };
        }

        // Keeps one inner vector per message, so that a comparison also notices when bytes move
        // from one message to another.
        std::vector<std::vector<juce::uint8>> bytesOf (const MidiBatch& batch)
        {
            std::vector<std::vector<juce::uint8>> result;

            for (const auto& m : batch.messages)
                result.push_back (bytesOf (m));

            return result;
        }
    } // namespace

    TEST_F (Delivery, RecorderKeepsTheBatchOfEachCallInOrder)
    {
        MidiRecorder recorder (bus, "Recorder");
        auto output = ports.openOutput ("Recorder");
        ASSERT_NE (output, nullptr);

        // Taken on the clock that stamps the batches, so that the two times can enclose every
        // sentAt.
        const auto before = MidiBatch::Clock::now();
        output->sendMessageNow (juce::MidiMessage (0xef, 0x7f, 0x7f));

        juce::MidiBuffer block;
        const juce::uint8 header[] = { 0xf0, 0x1d, 0x03, 0x01, 0x1c, 0x00, 0x01, 0x7f, 0xf7 };
        // The array goes in whole, with its 0xf0 and 0xf7, and all nine bytes must come back.
        // Every event in the block has position 0, where a MidiBuffer keeps the order of
        // insertion.
        block.addEvent (juce::MidiMessage (header, (int) sizeof (header)), 0);
        block.addEvent (juce::MidiMessage (0x9f, 0x00, 0x09), 0);
        block.addEvent (juce::MidiMessage (0x9f, 0x09, 0x00), 0);
        output->sendBlockOfMessagesNow (block);
        // An empty block must leave no batch behind: four calls are made, but three batches are
        // expected.
        output->sendBlockOfMessagesNow (juce::MidiBuffer());
        output->sendMessageNow (juce::MidiMessage (0x9e, 0x7f, 0x7f));
        const auto after = MidiBatch::Clock::now();

        // One single message, three in the block and one more single message make five.
        ASSERT_TRUE (recorder.waitForMessages (5, waitMs));
        const auto batches = recorder.getBatches();

        using Bytes = std::vector<std::vector<juce::uint8>>;
        const std::vector<Bytes> expected {
            { { 0xef, 0x7f, 0x7f } },
            { { std::begin (header), std::end (header) }, { 0x9f, 0x00, 0x09 }, { 0x9f, 0x09, 0x00 } },
            { { 0x9e, 0x7f, 0x7f } },
        };

        // Has to stop the test on a mismatch, because the loop below uses the index of one list in
        // the other.
        ASSERT_EQ (batches.size(), expected.size());

        for (size_t i = 0; i < batches.size(); ++i)
        {
            EXPECT_EQ (bytesOf (batches[i]), expected[i]) << "batch " << i;
            // The first stamp is compared with the time before sending, each later one with its
            // predecessor, so the stamps may repeat but not go back.
            EXPECT_GE (batches[i].sentAt, i == 0 ? before : batches[i - 1].sentAt);
            EXPECT_LE (batches[i].sentAt, after);
        }
    }

    TEST_F (Delivery, ManyMessagesArriveInOrderOnAnotherThreadInBothDirections)
    {
        // Stays below 16384, so no two messages carry the same number and a swap or a loss shows
        // in the list.
        constexpr int count = 3000;

        Inbox unitSide;
        auto unitReceives = bus.createOutput ("To unit", unitSide.receiver());
        auto unitSends = bus.createInput ("From unit");

        Inbox programSide;
        auto output = ports.openOutput ("To unit");
        auto input = ports.openInput ("From unit", programSide.callback());
        ASSERT_NE (output, nullptr);
        ASSERT_NE (input, nullptr);
        input->start();

        juce::MidiBuffer block;

        for (int i = 0; i < count; ++i)
        {
            unitSends->send (numbered (i));

            // Alternate single sends and blocks of three, which must keep their order too.
            if (i % 4 == 0)
            {
                output->sendMessageNow (numbered (i));
                continue;
            }

            block.addEvent (numbered (i), 0);

            // Numbers 1, 2 and 3 of each group of four form a block, sent at the third. As 3000 is
            // a multiple of four, the last number, 2999, completes a block and nothing stays
            // unsent.
            if (i % 4 == 3)
            {
                output->sendBlockOfMessagesNow (block);
                // Without this the next block would send the old messages again.
                block.clear();
            }
        }

        ASSERT_TRUE (unitSide.waitFor (count));
        ASSERT_TRUE (programSide.waitFor (count));
        EXPECT_EQ (numbersOf (unitSide.getMessages()), ascending (0, count));
        EXPECT_EQ (numbersOf (programSide.getMessages()), ascending (0, count));

        // Every single delivery is checked, since one message handed over directly on the sending
        // thread would break the rule.
        for (auto* inbox : { &unitSide, &programSide })
            for (auto thread : inbox->getThreads())
                ASSERT_NE (thread, std::this_thread::get_id());
    }

    TEST_F (Delivery, SendingDoesNotWaitForASlowReceiver)
    {
        constexpr int count = 20;
        constexpr auto receiverDelay = std::chrono::milliseconds (20);

        Inbox inbox;
        auto slowUnit = bus.createOutput ("Slow", [&] (const MidiBatch& batch)
                                          {
                                          std::this_thread::sleep_for (receiverDelay);
                                          inbox.receiver() (batch); });
        auto output = ports.openOutput ("Slow");
        ASSERT_NE (output, nullptr);

        // The twenty sends may take 100 ms, a quarter of the 400 ms that the receiver sleeps in
        // total. This leaves room for a slow machine and still exposes a send that waits.
        const auto start = std::chrono::steady_clock::now();

        for (int i = 0; i < count; ++i)
            output->sendMessageNow (numbered (i));

        // Waiting for the receiver would take count * receiverDelay.
        EXPECT_LT (std::chrono::steady_clock::now() - start, receiverDelay * count / 4);

        // The sends must be quick without dropping anything, so all twenty messages still have to
        // arrive in order.
        ASSERT_TRUE (inbox.waitFor (count));
        EXPECT_EQ (numbersOf (inbox.getMessages()), ascending (0, count));
    }

    TEST_F (Delivery, OnlyStartedInputsReceiveAndEachReceivesEverything)
    {
        auto unit = bus.createInput ("Unit");

        Inbox always;
        auto alwaysOn = ports.openInput ("Unit", always.callback());
        ASSERT_NE (alwaysOn, nullptr);
        alwaysOn->start();

        Inbox toggled;
        auto toggledOn = ports.openInput ("Unit", toggled.callback());
        ASSERT_NE (toggledOn, nullptr);

        // Messages arrive in order, so one that wrongly reached the toggled input would come before
        // the later ones that the test waits for.
        unit->send (numbered (0));
        // Message 0 has to be through before the other input starts, or it would not be clear that
        // it was sent to a stopped one.
        ASSERT_TRUE (always.waitFor (1));

        toggledOn->start();
        unit->send (numbered (1));
        unit->send (numbered (2));
        // Waits for 1 and 2 before the stop, which might otherwise overtake their delivery.
        ASSERT_TRUE (toggled.waitFor (2));

        toggledOn->stop();
        unit->send (numbered (3));
        ASSERT_TRUE (always.waitFor (4));

        toggledOn->start();
        unit->send (numbered (4));

        ASSERT_TRUE (always.waitFor (5));
        // Three in all: 1 and 2 from the first started period and 4 from the second. Messages 0
        // and 3 fell into stopped periods.
        ASSERT_TRUE (toggled.waitFor (3));
        EXPECT_EQ (numbersOf (always.getMessages()), ascending (0, 5));
        EXPECT_EQ (numbersOf (toggled.getMessages()), (std::vector<int> { 1, 2, 4 }));
    }

    TEST_F (Delivery, InputMessagesCarryTheTimeTheyWereSent)
    {
        auto unit = bus.createInput ("Unit");
        Inbox inbox;
        auto input = ports.openInput ("Unit", inbox.callback());
        ASSERT_NE (input, nullptr);
        input->start();

        // The counter gives milliseconds, and the factor turns them into the seconds in which the
        // message is stamped.
        const auto before = juce::Time::getMillisecondCounterHiRes() * 0.001;
        unit->send (numbered (1));
        // Taken before the wait for delivery, so that a stamp made on arrival instead of on
        // sending would tend to fall outside the range.
        const auto after = juce::Time::getMillisecondCounterHiRes() * 0.001;

        ASSERT_TRUE (inbox.waitFor (1));
        const auto stamp = inbox.getMessages().front().getTimeStamp();
        EXPECT_GE (stamp, before);
        EXPECT_LE (stamp, after);
    }
} // namespace test

} // namespace keyloom
