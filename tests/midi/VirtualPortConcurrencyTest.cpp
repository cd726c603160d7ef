/*
 * Races the two sides of virtual MIDI ports against each other. The bus plays the device side and
 * MidiPorts the program side, while threads close an input under constant traffic, call back into
 * the port layer from a callback, or create, rename and drop ports. Atomics and an Inbox bring the
 * results back to the test thread, which checks them once the threads or callbacks involved are
 * known to be done.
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
        struct Concurrency : public ::testing::Test
        {
            // Declared first so that it is destroyed last, since ports is built from its address.
            VirtualMidiBus bus;
            MidiPorts ports { { &bus } };
        };

        /** Sends on a virtual input from a thread of its own until destroyed. */
        class BusyUnit
        {
        public:
            // The thread uses the port by reference, so the port has to outlive this object.
            explicit BusyUnit (VirtualMidiInput& port)
                : thread ([this, &port]
                          {
                          // Wraps at 16384 because a numbered message has room for fourteen bits:
                          // after 16383 comes 0.
                          for (int i = 0; ! done; i = (i + 1) % 16384)
                              port.send (numbered (i)); })
            {
            }

            ~BusyUnit()
            {
                // The flag has to be set before the join, or the endless loop would never let the
                // thread finish.
                done = true;
                thread.join();
            }

        private:
            // Declared before the thread because members are initialized in this order, and the
            // thread reads the flag as soon as it starts.
            std::atomic<bool> done { false };
            std::thread thread;
        };
    } // namespace

    // Each round's listener is deleted right after its input closes: a callback that runs after
    // the close reads freed memory (the sanitizer build reports it) or sees the flag.
    TEST_F (Concurrency, ClosingAnInputWhileTheUnitSendsEndsItsCallbacks)
    {
        struct Listener
        {
            std::atomic<bool> closed { false };
            std::atomic<int> received { 0 };
        };

        auto unit = bus.createInput ("Unit");
        // Lives outside the listeners so that the count adds up over all rounds and outlasts each
        // of them.
        std::atomic<int> lateCallbacks { 0 };
        int roundsThatReceived = 0;

        {
            // The enclosing block joins this sender before the totals are checked and before the
            // unit is destroyed.
            BusyUnit sender (*unit);

            for (int round = 0; round < 300; ++round)
            {
                auto listener = std::make_unique<Listener>();
                // The callback gets only the raw pointer, so the listener dies with its round even
                // if a callback were still to come.
                auto* l = listener.get();
                auto input = ports.openInput ("Unit", [l, &lateCallbacks] (const juce::MidiMessage&)
                                              {
                                              if (l->closed)
                                                  ++lateCallbacks;

                                              ++l->received; });
                ASSERT_NE (input, nullptr);
                input->start();

                // Half of the rounds close at once, while a callback may be just starting.
                if (round % 2 == 0)
                    while (l->received == 0)
                        std::this_thread::yield();

                // Combined with the wait above, this varies how an input ends: round 0 waits and
                // stops, round 1 does neither, round 2 only waits and round 3 only stops.
                if (round % 3 == 0)
                    input->stop();

                input.reset();
                // Set only once the close has returned. Set any earlier, it would count callbacks
                // that were still allowed to run.
                l->closed = true;
                roundsThatReceived += l->received > 0 ? 1 : 0;
            }
        }

        EXPECT_EQ (lateCallbacks, 0);
        // The 150 even rounds cannot end without a callback. The odd ones add to the count only
        // when a message happens to come in time.
        EXPECT_GE (roundsThatReceived, 150);
    }

    TEST_F (Concurrency, CallbackMayListPortsAndStopItsOwnInput)
    {
        constexpr int stopAfter = 10, sent = 40;

        auto unit = bus.createInput ("Unit");
        auto other = bus.createOutput ("Other", {});

        Inbox barrier;
        auto last = ports.openInput ("Unit", barrier.callback());

        std::unique_ptr<MidiInputPort> input;
        std::atomic<int> received { 0 };
        std::atomic<bool> listedBoth { true };

        // The lower-case name must still find "Unit", as the null check below demands.
        input = ports.openInput ("unit", [&] (const juce::MidiMessage&)
                                 {
                                 // Once false, the flag stays false, so a single failed call in
                                 // any callback shows at the end.
                                 listedBoth = listedBoth && ports.getInputNames().contains ("Unit") && ports.getOutputNames().contains ("Other");
                                 auto output = ports.openOutput ("Other");
                                 listedBoth = listedBoth && output != nullptr;

                                 // Runs on the thread that delivers to this input. A stop that
                                 // waited here for the running callback to return would wait for
                                 // itself.
                                 if (++received == stopAfter)
                                     input->stop(); });
        ASSERT_NE (input, nullptr);
        ASSERT_NE (last, nullptr);
        input->start();
        last->start();

        for (int i = 0; i < sent; ++i)
            unit->send (numbered (i));

        // The barrier input was started last, so every message reached the other input first.
        ASSERT_TRUE (barrier.waitFor (sent));
        // The tenth callback stops the input, so the other thirty of the forty messages must not
        // reach it.
        EXPECT_EQ (received, stopAfter);
        EXPECT_TRUE (listedBoth);
    }

    TEST_F (Concurrency, ClosingWhileTheCallbackCallsIntoTheLayerNeitherDeadlocksNorReturnsEarly)
    {
        auto unit = bus.createInput ("Unit");
        std::atomic<bool> entered { false }, finished { false };

        auto input = ports.openInput ("Unit", [&] (const juce::MidiMessage&)
                                      {
                                      entered = true;
                                      // Keeps the callback busy long enough for the test thread to
                                      // reach the close, so that the listing calls below run
                                      // during it.
                                      std::this_thread::sleep_for (std::chrono::milliseconds (50));

                                      // If the close held a lock that listing needs while it
                                      // waited for this callback, neither could go on.
                                      for (int i = 0; i < 20; ++i)
                                          ports.getInputNames();

                                      finished = true; });
        ASSERT_NE (input, nullptr);
        input->start();
        unit->send (numbered (1));

        // Closing before the callback has begun might mean that it never runs, and the check of
        // finished would then fail for no reason.
        while (! entered)
            std::this_thread::yield();

        input.reset();
        EXPECT_TRUE (finished);
    }

    // Units come and go on their own threads while the program lists, opens and sends.
    TEST_F (Concurrency, PortsChangeOnManyThreadsWhileTheProgramUsesThem)
    {
        constexpr int unitThreads = 4, cycles = 100;
        std::atomic<int> unitsDone { 0 }, opened { 0 };
        std::vector<std::thread> units;

        for (int t = 0; t < unitThreads; ++t)
            units.emplace_back ([&, t]
                                {
                                const juce::String name ("Unit " + juce::String (t));

                                for (int c = 0; c < cycles; ++c)
                                {
                                    auto output = bus.createOutput (name, [] (const MidiBatch&) {});
                                    auto input = bus.createInput (name);
                                    input->send (numbered (c));
                                    output->rename (name + " upgrade");
                                    input->rename (name + " upgrade");

                                    // Even cycles remove the output explicitly before its handle
                                    // is destroyed. Odd cycles leave the removal to the handle's
                                    // destruction, as every cycle does for the input.
                                    if (c % 2 == 0)
                                        output->remove();

                                    // Keep going until the program has used some port at least once.
                                    if (c == cycles - 1 && opened == 0)
                                        c = cycles - 2;
                                }

                                // Reached only after the program has opened an output: until then
                                // c is set back to 98 and the loop's increment makes it 99 again,
                                // which repeats the last cycle.
                                ++unitsDone; });

        while (unitsDone < unitThreads)
        {
            for (const auto& name : ports.getOutputNames())
            {
                // A port that was just listed may have been renamed or removed by now, so a null
                // result is normal here.
                if (auto output = ports.openOutput (name))
                {
                    output->sendMessageNow (numbered (1));
                    ++opened;
                }
            }

            for (const auto& name : ports.getInputNames())
                if (auto input = ports.openInput (name, [] (const juce::MidiMessage&) {}))
                    input->start();
        }

        for (auto& t : units)
            t.join();

        // The joined threads have destroyed all their handles, so a name still listed would be a
        // port that outlived its handle.
        EXPECT_TRUE (ports.getOutputNames().isEmpty());
        EXPECT_TRUE (ports.getInputNames().isEmpty());
    }
} // namespace test

} // namespace keyloom
