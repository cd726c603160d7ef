/*
 * Tests how ports of several backends are listed as one and opened by name or by a listed entry.
 * Virtual buses take the place of devices: a test creates ports on them, opens one through
 * MidiPorts and sends a numbered message, and the recorder or inbox it reaches shows which port
 * was really opened. Names alone could not show that, since several ports share one. Outputs are
 * matched by exact name and inputs regardless of case, and in both the first match in listing
 * order wins. A port that cannot be opened comes back as null.
 */
#include "MidiPorts.h"
#include "JuceMidiBackend.h"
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
        // Two buses stand for two backends; the first plays the part of the system's devices.
        struct TwoBackends : public ::testing::Test
        {
            // The buses stand before ports because members are initialised in order and ports
            // takes their addresses. The order within the braces is the listing order.
            VirtualMidiBus first, second;
            MidiPorts ports { { &first, &second } };
        };

        juce::StringArray names (std::initializer_list<const char*> list)
        {
            juce::StringArray result;

            for (auto* n : list)
                result.add (n);

            return result;
        }
    } // namespace

    // Equal names are neither merged nor sorted: the two called "Dup" come from different backends
    // and both stay in the list.
    TEST_F (TwoBackends, ListsBackendsInOrderKeepingDuplicatesAndCreationOrder)
    {
        auto vantor = first.createOutput ("Orbiq Vantor", {});
        auto dupA = first.createOutput ("Dup", {});
        auto dupB = second.createOutput ("Dup", {});
        auto surel = second.createOutput ("Surel", {});
        auto inA = first.createInput ("In");
        auto inB = second.createInput ("Other");
        auto inC = second.createInput ("In");

        EXPECT_EQ (ports.getOutputNames(), names ({ "Orbiq Vantor", "Dup", "Dup", "Surel" }));
        EXPECT_EQ (ports.getInputNames(), names ({ "In", "Other", "In" }));

        // A port created later in the first backend still lists before the second backend's ports.
        auto late = first.createOutput ("Late", {});
        // Renaming keeps a port's place. The first backend held three outputs in order of
        // creation; with the first removed and the second renamed, the renamed one leads and
        // "Late" follows.
        dupA->rename ("Corvane firmware upgrade");
        vantor->remove();

        EXPECT_EQ (ports.getOutputNames(), names ({ "Corvane firmware upgrade", "Late", "Dup", "Surel" }));
        EXPECT_EQ (ports.getInputNames(), names ({ "In", "Other", "In" }));
    }

    TEST_F (TwoBackends, OpensOutputsByExactNameAndTheFirstOfDuplicates)
    {
        // The twins share a bus and a name, so only the order of creation tells them apart.
        MidiRecorder firstOfTwins (first, "Orbiq Vantor");
        MidiRecorder secondOfTwins (first, "Orbiq Vantor");
        MidiRecorder lowerCase (first, "orbiq vantor");
        MidiRecorder elsewhere (second, "Surel");
        MidiRecorder* const recorders[] = { &firstOfTwins, &secondOfTwins, &lowerCase, &elsewhere };

        // A null recorder means that nothing may open. The cases cover another casing, a trailing
        // space and the empty name, none of which may fall back to a near match.
        struct Case
        {
            const char* name;
            MidiRecorder* opened;
        };

        const Case cases[] = {
            { "Orbiq Vantor", &firstOfTwins },
            { "orbiq vantor", &lowerCase },
            { "Surel", &elsewhere },
            { "ORBIQ VANTOR", nullptr },
            { "Surel ", nullptr },
            { "", nullptr },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            auto output = ports.openOutput (c.name);

            if (c.opened == nullptr)
            {
                EXPECT_EQ (output, nullptr);
                continue;
            }

            ASSERT_NE (output, nullptr);
            EXPECT_EQ (output->getName(), c.name);

            // Empties what earlier cases recorded, so that the counts below are those of this
            // case's single message.
            for (auto* r : recorders)
                r->clear();

            output->sendMessageNow (numbered (7));
            ASSERT_TRUE (c.opened->waitForMessages (1, waitMs));

            // Looks at all four recorders, so a message that also reached the other twin would
            // show.
            for (auto* r : recorders)
                EXPECT_EQ (r->getMessages().size(), r == c.opened ? 1u : 0u);
        }
    }

    // The second case asks for the exact name of the second backend's port and still gets the
    // first backend's, which differs in case: listing order goes before exact spelling.
    TEST_F (TwoBackends, OpensInputsByNameIgnoringCaseTheFirstMatch)
    {
        auto mixedCase = first.createInput ("Orbiq Vantor MIDI 1");
        auto upperCase = second.createInput ("ORBIQ VANTOR MIDI 1");
        auto surel = second.createInput ("Surel");
        VirtualMidiInput* const units[] = { mixedCase.get(), upperCase.get(), surel.get() };

        struct Case
        {
            const char* name;
            // An index into units, or -1 when no port may open.
            int unit;
        };

        const Case cases[] = {
            { "orbiq vantor midi 1", 0 },
            { "ORBIQ VANTOR MIDI 1", 0 },
            { "surel", 2 },
            { "Surel 2", -1 },
            { "", -1 },
        };

        for (int round = 0; round < (int) std::size (cases); ++round)
        {
            const auto& c = cases[round];
            SCOPED_TRACE (c.name);
            // A new inbox for each round, so it holds only what came through the input opened in
            // that round.
            Inbox inbox;
            auto input = ports.openInput (c.name, inbox.callback());

            if (c.unit < 0)
            {
                EXPECT_EQ (input, nullptr);
                continue;
            }

            ASSERT_NE (input, nullptr);
            // The input reports the port's own spelling, not the one it was asked for by.
            EXPECT_EQ (input->getName(), units[c.unit]->getName());
            input->start();

            // Each unit sends numbers of its own (earlier rounds' may still be on their way); only
            // the opened one's reach the inbox.
            for (int u = 0; u < 3; ++u)
                units[u]->send (numbered (round * 3 + u));

            ASSERT_TRUE (inbox.waitFor (1));

            // Checks the remainder and not the exact number, because a late message of an earlier
            // round from the right unit is allowed.
            for (auto number : numbersOf (inbox.getMessages()))
                EXPECT_EQ (number % 3, c.unit);
        }
    }

    TEST_F (TwoBackends, ListedPortOpensAfterRenameButNotAfterRemoval)
    {
        Inbox inbox;
        auto renamed = second.createOutput ("Orbiq Vantor", inbox.receiver());
        auto removed = second.createOutput ("Surel", {});
        auto removedInput = second.createInput ("Surel");

        // Taken before the changes below, so the entries still carry the old names and still list
        // ports that are about to go.
        const auto outputs = ports.getOutputs();
        const auto inputs = ports.getInputs();
        ASSERT_EQ (outputs.size(), 2);
        ASSERT_EQ (inputs.size(), 1);

        renamed->rename ("Corvane firmware upgrade");
        removed->remove();
        removedInput->remove();

        // Opening by entry must find the port by something other than its name, as the name in the
        // entry is out of date by now. The message arriving in the inbox proves it is the same
        // port.
        auto output = ports.openOutput (outputs[0]);
        ASSERT_NE (output, nullptr);
        EXPECT_EQ (output->getName(), "Corvane firmware upgrade");
        output->sendMessageNow (numbered (1));
        EXPECT_TRUE (inbox.waitFor (1));

        EXPECT_EQ (ports.openOutput (outputs[1]), nullptr);
        EXPECT_EQ (ports.openInput (inputs[0], inbox.callback()), nullptr);
        // An entry filled with defaults stands for no port and must open none.
        EXPECT_EQ (ports.openOutput (MidiPortInfo {}), nullptr);
    }

    TEST (MidiPortsInstance, ListsTheSharedVirtualBusAfterTheSystemsDevices)
    {
        // An unusual name, because opening by name takes the first match and the system's own
        // devices are listed earlier.
        const juce::String name ("Keyloom instance test port");
        MidiRecorder recorder (VirtualMidiBus::getInstance(), name);
        auto& ports = MidiPorts::getInstance();

        // Only the last place can be foretold, as the devices before it depend on the machine. The
        // recorder's port was created just now, which puts it at the end of the shared bus.
        EXPECT_EQ (ports.getOutputNames().strings.getLast(), name);

        auto output = ports.openOutput (name);
        ASSERT_NE (output, nullptr);
        output->sendMessageNow (numbered (3));
        ASSERT_TRUE (recorder.waitForMessages (1, waitMs));
        EXPECT_EQ (numbersOf (recorder.getMessages()), std::vector<int> { 3 });
    }

    TEST (JuceMidiBackendTest, DeviceThatDoesNotExistDoesNotOpen)
    {
        JuceMidiBackend system;
        // Both name and identifier are made up, so the test needs no MIDI hardware.
        const juce::MidiDeviceInfo missing ("No such device", "no-such-identifier");

        EXPECT_EQ (system.openOutput (missing), nullptr);
        EXPECT_EQ (system.openInput (missing, [] (const juce::MidiMessage&) {}), nullptr);
    }
} // namespace test

} // namespace keyloom
