/*
 * Sends control mappings over MIDI and checks what arrives, from the exact bytes to the ways a
 * send can fail. Transfers through the model's own sendMapping go to a recorder or a simulated
 * unit on virtual ports, where bytes, pauses and the received records are compared with tables
 * written by hand. Transfers through sendMappingThrough go to a fake backend, whose log shows
 * which port was opened, how each batch was handed over and whether the port was closed again. The
 * fake outputs write into the log owned by their backend, so the backend has to outlive them.
 */
#include "TransferTestSupport.h"

#include "MidiPorts.h"
#include "MidiRecorder.h"
#include "SimulatedUnit.h"
#include "TransferSender.h"
#include "VirtualMidiBus.h"

#include <memory>

namespace keyloom
{

namespace transfer_test
{
    namespace
    {
        // Upper limit for a transfer to reach the recorder or the simulated unit; unrelated to the
        // waitMs of an expected batch, which is a pause between batches.
        constexpr int waitMs = 5000;

        // What a fake output was asked to do.
        struct PortLog
        {
            struct Call
            {
                TransferBatch::Delivery delivery;
                std::vector<Bytes> messages;
            };

            std::vector<Call> calls;
            // Holds attempts, so a refused open is listed here too.
            juce::StringArray opened; // identifiers
            // Goes up when a FakeOutput is built and down when it is destroyed, so 0 after a send
            // means that no output is still held.
            int openPorts = 0;
        };

        class FakeOutput final : public MidiOutputPort
        {
        public:
            FakeOutput (juce::String portName, PortLog& logToUse)
                : name (std::move (portName))
                , log (logToUse)
            {
                ++log.openPorts;
            }

            ~FakeOutput() override { --log.openPorts; }

            juce::String getName() const override { return name; }

            void sendMessageNow (const juce::MidiMessage& message) override
            {
                // Logged as a call with one message, so a lone message sent this way stays
                // distinct from a block that happens to hold one.
                log.calls.push_back ({ TransferBatch::Delivery::singleMessage, { rawBytes (message) } });
            }

            void sendBlockOfMessagesNow (const juce::MidiBuffer& buffer) override
            {
                // One call per buffer keeps the grouping visible: two messages in one block give
                // one call with two entries, not two calls. The messages stay in buffer order and
                // their sample positions are dropped.
                PortLog::Call call { TransferBatch::Delivery::block, {} };

                for (const auto metadata : buffer)
                    call.messages.push_back (rawBytes (metadata.getMessage()));

                log.calls.push_back (std::move (call));
            }

        private:
            juce::String name;
            PortLog& log;
        };

        // Lists fixed output names; opening either fails or gives a FakeOutput.
        class FakeBackend final : public MidiBackend
        {
        public:
            FakeBackend (juce::StringArray outputNames, bool refusesToOpen)
                : names (std::move (outputNames))
                , refuses (refusesToOpen)
            {
            }

            juce::Array<juce::MidiDeviceInfo> getOutputs() override
            {
                juce::Array<juce::MidiDeviceInfo> devices;

                // The identifier comes from the position, so two outputs with the same name can
                // still be told apart in the log.
                for (int i = 0; i < names.size(); ++i)
                    devices.add ({ names[i], "fake-" + juce::String (i) });

                return devices;
            }

            juce::Array<juce::MidiDeviceInfo> getInputs() override { return {}; }

            std::unique_ptr<MidiOutputPort> openOutput (const juce::MidiDeviceInfo& port) override
            {
                // Logged before the refusal is decided, so that a test can tell a failed open from
                // one that was never tried.
                log.opened.add (port.identifier);
                return refuses ? nullptr : std::make_unique<FakeOutput> (port.name, log);
            }

            std::unique_ptr<MidiInputPort> openInput (const juce::MidiDeviceInfo&, MidiInputPort::Callback) override
            {
                return nullptr;
            }

            // Shared by reference with the outputs opened here, and still readable after they are
            // gone.
            PortLog log;

        private:
            juce::StringArray names;
            bool refuses;
        };

        juce::StringArray names (std::initializer_list<const char*> list)
        {
            juce::StringArray result;

            for (auto* n : list)
                result.add (n);

            return result;
        }

        // Checks a lower bound only: a slow machine may stretch the gap between two batches, but
        // the gap must not be shorter than the planned pause.
        constexpr auto sentAfterWait = [] (const MidiBatch& earlier, const MidiBatch& later, int ms)
        { return later.sentAt - earlier.sentAt >= std::chrono::milliseconds (ms); };
    } // namespace

    TEST (MappingTransferSend, PlaysTheWholeTransferOnTheChosenPortWithItsPauses)
    {
        struct Case
        {
            ControlMode mode;
            const MappingTable& table;
            Bytes header;
        };

        // The first two header bytes, taken as 7-bit halves, give 1 * 128 + 28 = 156, the product
        // ID of a model without the extender selected. The last two are protocol and mode.
        const Case cases[] = {
            { ControlMode::Mackie, mackieFactory(), header (0x01, 0x1C, 0, 1) },
            { ControlMode::UserHui, userHuiFactory(), header (0x01, 0x1C, 1, 4) },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (toText (c.mode).toStdString());
            // Created before the send because its port has to exist when the model looks up the
            // device name.
            MidiRecorder recorder (VirtualMidiBus::getInstance(), "Keyloom transfer test");
            auto model = modelIn (c.mode);
            model->setDeviceName (recorder.getPortName());

            ASSERT_TRUE (model->sendMapping().wasOk());
            // 592 messages are the start, the header, 98 records of 6 notes (588) and the two end
            // messages.
            ASSERT_TRUE (recorder.waitForMessages (592, waitMs));

            auto batches = recorder.getBatches();
            auto expected = expectedBatches (c.header, c.table);
            // Stops here on a mismatch, since the loop below uses one index for both lists.
            ASSERT_EQ (batches.size(), expected.size());

            for (size_t i = 0; i < expected.size(); ++i)
            {
                SCOPED_TRACE ("batch " + std::to_string (i) + " (slot " + std::to_string (expected[i].slot) + ")");
                EXPECT_EQ (rawBytes (batches[i].messages), expected[i].messages);

                // A pause shows only as the distance to the next batch, so the last batch is left
                // out. The header, for example, must be followed by at least 2 ms before the first
                // record byte.
                if (expected[i].waitMs > 0 && i + 1 < batches.size())
                {
                    EXPECT_TRUE (sentAfterWait (batches[i], batches[i + 1], expected[i].waitMs));
                }
            }
        }
    }

    TEST (MappingTransferSend, SendsSingleMessagesAndBlocksAsPlannedThenClosesThePort)
    {
        for (bool extender : { false, true })
        {
            SCOPED_TRACE (extender ? "extender" : "master");
            // The wanted name is present twice, after a longer name that starts the same way. An
            // exact match that takes the first hit gives index 1, hence the single "fake-1" below.
            FakeBackend backend (names ({ "Orbiq Vantor 2", "Orbiq Vantor", "Orbiq Vantor" }), false);
            MidiPorts ports ({ &backend });
            auto model = modelIn (ControlMode::Logic);
            model->getEditorState().extenderSelected = extender;
            model->setDeviceName ("Orbiq Vantor");

            ASSERT_TRUE (sendMappingThrough (*model, ports).wasOk());

            EXPECT_EQ (backend.log.opened, names ({ "fake-1" }));
            // Checked while ports and backend are still alive, so the send itself must have let go
            // of the output.
            EXPECT_EQ (backend.log.openPorts, 0) << "the port is still open";
            EXPECT_EQ (model->getProductId(), extender ? 161 : 156);

            // Built again from the unchanged model. This test compares the hand-overs with the
            // plan; the bytes themselves are checked against the tables by hand in the test above.
            auto plan = buildTransferPlan (*model);
            ASSERT_EQ (backend.log.calls.size(), plan.batches.size());

            for (size_t i = 0; i < plan.batches.size(); ++i)
            {
                EXPECT_EQ (backend.log.calls[i].delivery, plan.batches[i].delivery) << "batch " << i;
                EXPECT_EQ (backend.log.calls[i].messages, rawBytes (plan.batches[i].messages)) << "batch " << i;
            }
        }
    }

    TEST (MappingTransferSend, FailsWithAMessageAndSendsNothing)
    {
        struct Case
        {
            const char* deviceName;
            juce::StringArray ports;
            bool refusesToOpen;
            const char* message;
            // Expected number of attempts to open a port, successful or not.
            int opens;
        };

        // The second case offers near misses that differ in letter case, by a suffix or by a
        // leading space, and none may be taken. In the last case the port is found but refuses, so
        // one attempt is logged.
        const Case cases[] = {
            { "", names ({ "Orbiq Vantor" }), false, "No device selected", 0 },
            { "Orbiq Vantor", names ({ "orbiq vantor", "Orbiq Vantor 2", " Orbiq Vantor" }), false, "Orbiq Vantor: device does not exist", 0 },
            { "Orbiq Vantor", names ({}), false, "Orbiq Vantor: device does not exist", 0 },
            { "Orbiq Vantor", names ({ "Orbiq Vantor" }), true, "Orbiq Vantor: could not open device", 1 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.message);
            FakeBackend backend (c.ports, c.refusesToOpen);
            MidiPorts ports ({ &backend });
            auto model = modelIn (ControlMode::Mackie);
            model->getEditorState().extenderSelected = true;
            model->setDeviceName (c.deviceName);

            auto result = sendMappingThrough (*model, ports);

            EXPECT_TRUE (result.failed());
            EXPECT_EQ (result.getErrorMessage(), c.message);
            EXPECT_EQ (backend.log.opened.size(), c.opens);
            EXPECT_TRUE (backend.log.calls.empty());
        }
    }

    TEST (MappingTransferSend, APortThatHasGoneIsReportedByName)
    {
        auto model = modelIn (ControlMode::Mackie);
        juce::String name;

        {
            // The inner scope destroys the recorder, which leaves a name that did belong to a port
            // but no longer leads to one.
            MidiRecorder recorder (VirtualMidiBus::getInstance(), "Keyloom transfer gone");
            name = recorder.getPortName();
        }

        model->setDeviceName (name);
        auto result = model->sendMapping();
        EXPECT_EQ (result.getErrorMessage(), name + ": device does not exist");
    }

    TEST (MappingTransferSend, ASimulatedUnitReceivesTheMappingAsWritten)
    {
        // With the extender selected the model's product ID is 161, which is what this unit is
        // expected to report for the mapping.
        SimulatedUnit unit (UnitModel::surel);
        auto model = modelIn (ControlMode::UserHui);
        model->getEditorState().extenderSelected = true;
        model->setDeviceName (unit.getPortName());
        // Read before sending, so that the wait can tell this transfer's mapping from any the unit
        // had counted earlier.
        auto before = unit.getMappingCount();

        ASSERT_TRUE (model->sendMapping().wasOk());
        auto mapping = unit.waitForMapping (before, waitMs);
        // If no mapping arrives, the unit's rejections are printed to show why.
        ASSERT_TRUE (mapping.has_value()) << unit.getRejections().joinIntoString ("; ");

        EXPECT_EQ (mapping->product, 161);
        EXPECT_EQ (mapping->protocol, 1);
        EXPECT_EQ (mapping->mode, 4);

        for (const auto& row : userHuiFactory())
        {
            // Looked up by slot number and compared as hex text, so a failure prints both records
            // in readable form.
            const auto& received = mapping->recordOfSlot (row.slot);
            EXPECT_EQ (hex (Bytes (received.begin(), received.end())), hex (row.bytes)) << "slot " << row.slot;
        }

        // Checked even though a mapping arrived, because the unit may have turned down other
        // messages along the way.
        EXPECT_TRUE (unit.getRejections().isEmpty()) << unit.getRejections().joinIntoString ("; ");
    }
} // namespace transfer_test

} // namespace keyloom
