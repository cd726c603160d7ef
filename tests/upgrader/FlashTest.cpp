/*
 * Runs FlashEngine against a simulated unit on a MIDI bus and checks what the unit stored, what
 * the caller was told and how much time passed. A typical test has the fixture put a unit in
 * upgrade mode and open the engine on its ports, then loads an image from imageOf and calls
 * flash(). Faults handed to the unit steer the failure cases. The fixture's clock is simulated, so
 * budgets of several seconds cost little real time; only the last test builds its own bus, ports
 * and real clock.
 */
#include "FlashEngine.h"
#include "MidiRecorder.h"
#include "RealTimeClock.h"
#include "UpgradeTestSupport.h"

#include <optional>
#include <set>
#include <thread>

namespace keyloom
{

namespace test
{
    namespace
    {
        using Step = UpgradeFault::Step;
        using Kind = UpgradeFault::Kind;

        // Comes back through getErrorMessage() when the unit answers the reset with an error,
        // although the whole image has been written by then.
        const juce::String powerOffText = "Your firmware has been upgraded! Power off your unit and wait for 5 seconds, then turn back on for "
                                          "changes to take effect";

        // Fills the image with a pattern that differs between neighbouring blocks. The term i * 13
        // alone repeats every 256 bytes, which would make each stretch of 512 bytes the same; i /
        // 512 shifts it by one per stretch. Byte 0 is 1 and byte 512 is 2, so a block that is
        // repeated, lost or swapped with its neighbour shows up in the comparison.
        juce::MemoryBlock imageOf (int size)
        {
            juce::MemoryBlock image ((size_t) size);

            for (int i = 0; i < size; ++i)
                image[i] = (char) (i * 13 + i / 512 + 1);

            return image;
        }

        // Compared as vectors: JUCE 7.0.5 compares two empty MemoryBlocks with memcmp on null pointers.
        using Bytes = std::vector<juce::uint8>;

        Bytes bytesOf (const juce::MemoryBlock& block)
        {
            // An empty block gives an empty vector, and its data pointer is not used.
            const auto* data = static_cast<const juce::uint8*> (block.getData());
            return block.isEmpty() ? Bytes() : Bytes (data, data + block.getSize());
        }

        /** The image as the unit keeps it: whole blocks, the last one padded with zeros. */
        Bytes blocksOf (const juce::MemoryBlock& image, int blocks)
        {
            auto padded = bytesOf (image);
            // resize() both pads and cuts. For 1025 bytes, three blocks add zeros up to the end of
            // the third, one block keeps only the start of the image, and none gives an empty
            // vector, which is what a unit that stored nothing returns.
            padded.resize ((size_t) blocks * blockSize);
            return padded;
        }

        struct Flash : public SimulatedUnits
        {
            // Adds up over all flashes in one test. GoogleTest builds a new fixture for each test,
            // so only a loop inside a test has to clear it.
            RecordingListener listener;

            /** A unit in upgrade mode and an engine on its ports. */
            std::unique_ptr<SimulatedUnit> unitInUpgradeMode (std::vector<UpgradeFault> faults, std::unique_ptr<FlashEngine>& engine)
            {
                auto unit = makeUnit (UnitModel::vantor, std::move (faults));
                // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
                EXPECT_TRUE (enterUpgradeMode (unit->getPortName(), vantorProduct, {}, environment));
                engine = std::make_unique<FlashEngine> (environment);
                // The port name is asked for again here, since the unit lists itself under another
                // name once it is in upgrade mode. The name passed to enterUpgradeMode would no
                // longer fit.
                engine->openDevices (unit->getPortName());
                EXPECT_TRUE (engine->devicesOpen());
                return unit;
            }
        };
    } // namespace

    TEST_F (Flash, WritesTheImageAndResetsTheUnit)
    {
        // The last size takes 257 blocks, so the sequence number wraps; it runs without pacing, which
        // only costs time on the simulated clock.
        for (int size : { 512, 1025, 256 * blockSize + 1 })
        {
            SCOPED_TRACE (size);
            // Statuses are compared as a whole list and progress has to rise throughout, so
            // records left from the previous size would fail both checks.
            listener = {};
            environment.pacing = size < 256 * blockSize;
            std::unique_ptr<FlashEngine> engine;
            auto unit = unitInUpgradeMode ({}, engine);
            const auto image = imageOf (size);
            engine->loadFirmware (image);

            const auto result = engine->flash (vantorProduct, listener);
            engine.reset();

            ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
            // The unit keeps whole blocks, so the image is padded before it is compared: 1025
            // bytes come back as three full blocks.
            EXPECT_EQ (bytesOf (unit->getReceivedImage()), blocksOf (image, blockCount (size)));
            EXPECT_EQ (unit->getRejections(), juce::StringArray());
            EXPECT_EQ (unit->getOperatingState(), OperatingState::normal);
            // Back under its normal name, which shows that the unit really left upgrade mode and
            // did not just accept the reset.
            EXPECT_EQ (unit->getPortName(), "Orbiq Vantor");
            EXPECT_EQ (listener.statuses, juce::StringArray ({ "Connecting...", "Erasing...", "Installing...", "Resetting..." }));

            // Progress runs from 0 to the image's size, of size + 3.
            ASSERT_FALSE (listener.progress.empty());
            EXPECT_EQ (listener.progress.front().done, 0);
            EXPECT_EQ (listener.progress.back().done, size);

            // Strictly greater, so a value reported twice fails as well as one that goes back.
            for (size_t i = 1; i < listener.progress.size(); ++i)
                EXPECT_GT (listener.progress[i].done, listener.progress[i - 1].done);

            for (const auto& p : listener.progress)
                EXPECT_EQ (p.total, size + 3);

            forget (*unit);
        }
    }

    // Nothing in the engine needs the message thread: a thread of its own runs the whole flash, and
    // the listener hears from that thread.
    TEST_F (Flash, RunsOnAnyThread)
    {
        std::unique_ptr<FlashEngine> engine;
        auto unit = unitInUpgradeMode ({}, engine);
        const auto image = imageOf (1025);
        engine->loadFirmware (image);

        // Collects the thread of each callback. The set has no lock: it is filled during the flash
        // and read only after the join.
        struct ThreadListener final : public FlashEngine::Listener
        {
            void flashProgress (int, int) override { threads.insert (std::this_thread::get_id()); }
            void flashStatus (const juce::String&) override { threads.insert (std::this_thread::get_id()); }

            std::set<std::thread::id> threads;
        } threadListener;

        // Stays empty until the worker stores its outcome, as the value is made on the other
        // thread.
        std::optional<FlashOutcome> result;
        std::thread worker ([&]
                            { result = engine->flash (vantorProduct, threadListener); });
        // Read before the join, because a joined std::thread no longer has the id of the thread it
        // ran.
        const auto workerId = worker.get_id();
        worker.join();
        engine.reset();

        ASSERT_TRUE (result.has_value() && result->wasOk());
        // Comparing with a set of one id proves two things: the listener was called at all, and no
        // other thread called it.
        EXPECT_EQ (threadListener.threads, std::set<std::thread::id> ({ workerId }));
        EXPECT_EQ (bytesOf (unit->getReceivedImage()), blocksOf (image, blockCount (1025)));
        EXPECT_EQ (unit->getOperatingState(), OperatingState::normal);
        forget (*unit);
    }

    TEST_F (Flash, EachFaultOfTheUnitEndsAsTheProtocolSays)
    {
        const struct
        {
            const char* name;
            // A fault is a step, a kind, a block number counted from 0 and a delay in
            // milliseconds. { Step::block, Kind::delayedReply, 1, 7000 } holds back the answer to
            // block 1 for 7 seconds.
            std::vector<UpgradeFault> faults;
            juce::String result; // empty: success
            // Read after the extra second of waiting below, not at the moment flash() returns.
            OperatingState stateAfter;
            // Counts what the unit stored, not what it acknowledged. With no answer to block 1 it
            // has blocks 0 and 1, so 2; when the ports vanish at block 1 it has only block 0, so
            // 1.
            int blocksKept;
            // The bounds follow the wait for each answer: 4950 ms for connect, erase and reset,
            // 9900 ms for a block. A block answered after 7000 ms is in time, one answered after
            // 10000 ms is not. A silent erase is waited out and the flash goes on. An error reply
            // to erase costs the erase wait and then a block wait, 4950 + 9900 = 14850 ms.
            juce::int64 leastMs; // simulated time the flash must at least take
        } cases[] = {
            { "no answer to connect", { { Step::connect, Kind::silence } }, "Could not connect to hardware", OperatingState::firmwareUpgrade, 0, 4950 },
            { "error reply to connect", { { Step::connect, Kind::errorReply } }, "Could not connect to hardware", OperatingState::firmwareUpgrade, 0, 4950 },
            { "connect answered after 6 s", { { Step::connect, Kind::delayedReply, 0, 6000 } }, "Could not connect to hardware", OperatingState::firmwareUpgrade, 0, 4950 },
            { "no answer to erase", { { Step::erase, Kind::silence } }, "", OperatingState::normal, 3, 4950 },
            { "erase answered after 4 s", { { Step::erase, Kind::delayedReply, 0, 4000 } }, "", OperatingState::normal, 3, 4000 },
            { "error reply to erase", { { Step::erase, Kind::errorReply } }, "Could not write new firmware", OperatingState::firmwareUpgrade, 0, 4950 + 9900 },
            { "no answer to block 1", { { Step::block, Kind::silence, 1 } }, "Could not write new firmware", OperatingState::firmwareUpgrade, 2, 9900 },
            { "error reply to block 2", { { Step::block, Kind::errorReply, 2 } }, "Could not write new firmware", OperatingState::firmwareUpgrade, 2, 9900 },
            { "block 1 answered after 7 s", { { Step::block, Kind::delayedReply, 1, 7000 } }, "", OperatingState::normal, 3, 7000 },
            { "block 0 answered after 10 s", { { Step::block, Kind::delayedReply, 0, 10000 } }, "Could not write new firmware", OperatingState::firmwareUpgrade, 1, 9900 },
            { "ports vanish at block 1", { { Step::block, Kind::portsVanish, 1 } }, "Could not write new firmware", OperatingState::firmwareUpgrade, 1, 9900 },
            { "error reply to reset", { { Step::reset, Kind::errorReply } }, powerOffText, OperatingState::firmwareUpgrade, 3, 0 },
            { "no answer to reset", { { Step::reset, Kind::silence } }, "", OperatingState::normal, 3, 4950 },
            { "reset answered after 3 s", { { Step::reset, Kind::delayedReply, 0, 3000 } }, "", OperatingState::normal, 3, 3000 },
            // An error reply before the reset's must not be taken for the reset's answer.
            { "error replies before the answers, reset answered late", { { Step::connect, Kind::errorBeforeReply }, { Step::erase, Kind::errorBeforeReply }, { Step::block, Kind::errorBeforeReply, 2 }, { Step::reset, Kind::delayedReply, 0, 100 } }, "", OperatingState::normal, 3, 100 },
        };

        // Three blocks, so the faults above can name blocks 0, 1 and 2.
        const auto image = imageOf (1025);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            std::unique_ptr<FlashEngine> engine;
            auto unit = unitInUpgradeMode (c.faults, engine);
            engine->loadFirmware (image);
            // Taken after the unit has entered upgrade mode, so the time spent on entering does
            // not count towards leastMs.
            const auto start = clock.now();

            const auto result = engine->flash (vantorProduct, listener);
            // Measured before the extra wait below, which would otherwise add 1000 ms and hide a
            // flash that gave up too soon.
            const auto took = clock.now() - start;

            // The sequence leaves no flag behind for the next attempt.
            for (auto flag : { FlashEngine::Reply::connected, FlashEngine::Reply::erased, FlashEngine::Reply::blockWritten, FlashEngine::Reply::resetDone, FlashEngine::Reply::error })
                EXPECT_FALSE (engine->hasReply (flag)) << (int) flag;

            // The flags live in the engine, so they are checked before it is destroyed.
            engine.reset();
            clock.wait (1000); // lets a unit that answered late finish its reset

            // A successful result has an empty error message, so this one comparison covers both
            // outcomes.
            EXPECT_EQ (result.getErrorMessage(), c.result);
            EXPECT_GE (took, c.leastMs);
            EXPECT_EQ (unit->getOperatingState(), c.stateAfter);
            EXPECT_EQ (bytesOf (unit->getReceivedImage()), blocksOf (image, c.blocksKept));

            forget (*unit);
        }
    }

    TEST_F (Flash, RefusesImagesOfTheWrongSizeBeforeSendingAnything)
    {
        // 511 is one byte below the smallest size written above, and imageSizeLimit itself is
        // already too large.
        for (int size : { 0, 511, imageSizeLimit })
        {
            SCOPED_TRACE (size);
            std::unique_ptr<FlashEngine> engine;
            auto unit = unitInUpgradeMode ({}, engine);
            // Entering upgrade mode has already sent the unit messages, so the count is compared
            // with this value and not with 0.
            const auto handled = unit->getMessageCount();
            engine->loadFirmware (imageOf (size));

            EXPECT_EQ (engine->flash (vantorProduct, listener).getErrorMessage(), "Firmware exception!");
            // Waiting settles the units first, so a message that had been sent would be handled
            // and counted before the check.
            clock.wait (100);
            EXPECT_EQ (unit->getMessageCount(), handled);
            forget (*unit);
        }
    }

    TEST_F (Flash, ReadsTheImageFile)
    {
        const juce::TemporaryFile file ("vantor_fw.bin");
        const auto image = imageOf (1025);
        ASSERT_TRUE (file.getFile().replaceWithData (image.getData(), image.getSize()));

        FlashEngine engine (environment);
        engine.loadFirmware (file.getFile());
        EXPECT_EQ (engine.getImageSize(), 1025);
        EXPECT_EQ (engine.getFirmwareFile(), file.getFile());

        // A missing file must drop the image loaded before it. Keeping the old 1025 bytes would
        // let a later flash write firmware from another file.
        engine.loadFirmware (file.getFile().getSiblingFile ("missing.bin"));
        EXPECT_EQ (engine.getImageSize(), 0);
    }

    TEST_F (Flash, NeedsBothPortsOpen)
    {
        // One name exists only as an output and the other only as an input, so the engine can open
        // just one side of each.
        MidiRecorder outputOnly (bus, "Output only");
        const auto inputOnly = bus.createInput ("Input only");

        const struct
        {
            // The input is looked at first: with neither port present, the message is the one
            // about the input.
            juce::String port, result;
        } cases[] = {
            { "Output only", "No MIDI input device is open" },
            { "Input only", "No MIDI output device is open" },
            { "Nothing", "No MIDI input device is open" },
        };

        for (const auto& c : cases)
        {
            FlashEngine engine (environment);
            engine.loadFirmware (imageOf (1025));
            engine.openDevices (c.port);
            EXPECT_FALSE (engine.devicesOpen());
            EXPECT_EQ (engine.flash (vantorProduct, listener).getErrorMessage(), c.result) << c.port;
        }

        // The output could be opened in the first case, so this shows that flash() refused before
        // it sent anything.
        EXPECT_TRUE (outputOnly.getMessages().empty());
    }

    TEST_F (Flash, OnlyNoteOnsOnChannel16AreReplies)
    {
        using Reply = FlashEngine::Reply;

        // The value 0x7f in the last byte means an error whatever the note is, as the rows with
        // 0x01 and 0x33 show, so 0x01 is blockWritten only without it. The blockWritten row has
        // velocity 0, which MIDI software often treats as a Note Off; here it must still count as
        // a reply.
        const struct
        {
            std::vector<juce::uint8> bytes;
            std::optional<Reply> reply;
        } cases[] = {
            { { 0x9f, 0x7f, 0x01 }, Reply::connected },
            { { 0x9f, 0x00, 0x40 }, Reply::erased },
            { { 0x9f, 0x01, 0x00 }, Reply::blockWritten },
            { { 0x9f, 0x02, 0x01 }, Reply::resetDone },
            { { 0x9f, 0x01, 0x7f }, Reply::error },
            { { 0x9f, 0x33, 0x7f }, Reply::error },
            { { 0x9f, 0x03, 0x01 }, std::nullopt },
            { { 0x9e, 0x7f, 0x01 }, std::nullopt }, // channel 15
            { { 0x8f, 0x7f, 0x01 }, std::nullopt }, // Note Off
            { { 0x8f, 0x01, 0x7f }, std::nullopt },
            { { 0xbf, 0x7f, 0x7f }, std::nullopt },
            { { 0xf0, 0x9f, 0x7f, 0xf7 }, std::nullopt },
        };

        for (const auto& c : cases)
        {
            // A new engine for each case, so no flag is left from the one before. It needs no open
            // ports, as the message is handed to it directly.
            FlashEngine engine (environment);
            engine.handleMessage (juce::MidiMessage (c.bytes.data(), (int) c.bytes.size()));

            // Checks the flags that must stay clear too. An empty optional equals no reply, so the
            // rows with nullopt require all five to be false.
            for (auto reply : { Reply::connected, Reply::erased, Reply::blockWritten, Reply::resetDone, Reply::error })
                EXPECT_EQ (engine.hasReply (reply), c.reply == reply) << juce::String::toHexString (c.bytes.data(), (int) c.bytes.size()) << " flag " << (int) reply;
        }
    }

    // The one test on the real clock: the unit never answers, and the flash gives up after the
    // connect budget. The real clock only blocks its thread: the message loop is left to the
    // message thread, so a flash must run elsewhere.
    TEST (FlashInRealTime, GivesUpConnectingAfterAboutFiveSeconds)
    {
        // Locals are destroyed in reverse order, so the bus outlives the ports that hold its
        // address, and the engine goes first.
        VirtualMidiBus bus;
        MidiPorts ports { { &bus } };
        RealTimeClock clock;
        const UpgradeEnvironment environment { ports, clock, true };
        RecordingListener listener;

        SimulatedUnit unit (UnitModel::vantor, bus);
        unit.setPortSwitchDelay (50);
        unit.setUpgradeFaults ({ { Step::connect, Kind::silence } });
        ASSERT_TRUE (enterUpgradeMode (unit.getPortName(), vantorProduct, {}, environment));

        FlashEngine engine (environment);
        engine.openDevices (unit.getPortName());
        engine.loadFirmware (imageOf (1025));

        // A message is queued before the flash. If flash() ran the message loop while waiting, the
        // count would no longer be 0 at the end.
        int messagesDispatched = 0;
        juce::MessageManager::callAsync ([&]
                                         { ++messagesDispatched; });

        const auto start = juce::Time::getMillisecondCounterHiRes();
        const auto result = engine.flash (vantorProduct, listener);
        const auto took = juce::Time::getMillisecondCounterHiRes() - start;

        EXPECT_EQ (result.getErrorMessage(), "Could not connect to hardware");
        EXPECT_GE (took, 4950.0);
        // Leaves room for a slow machine, yet a second connect wait would bring the time to 9900
        // ms and fail.
        EXPECT_LT (took, 8000.0);
        EXPECT_EQ (messagesDispatched, 0);
        // The engine alone does not bring a unit back after a failure; flashUnattended does that.
        EXPECT_EQ (unit.getOperatingState(), OperatingState::firmwareUpgrade);
    }
} // namespace test

} // namespace keyloom
