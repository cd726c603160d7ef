/*
 * Checks a simulated unit from the outside: messages go into its port, and the tests read back
 * what it kept, counted or refused. The fixture holds a virtual bus and the ports seen on it; send
 * opens an output by name and writes out a transfer made by the builder functions. Arrival is
 * waited for, not assumed: after sending, a test blocks on a mapping count or a message count and
 * only then reads the results. Expected values are the mappings the transfers were built from, or
 * the report texts.
 */
#include "SimulatedUnit.h"
#include "MidiPorts.h"
#include "MidiRecorder.h"
#include "TransferBuilder.h"
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace keyloom
{

namespace test
{
    namespace
    {
        constexpr int waitMs = 5000;

        struct Unit : public ::testing::Test
        {
            VirtualMidiBus bus;
            // Has to come after bus: members are built in the order they are declared, and this
            // one is given the address of the bus.
            MidiPorts ports { { &bus } };

            /** Sends as the program does: every message on its own, or in blocks of batchSize. */
            void send (const juce::String& portName, const Messages& messages, size_t batchSize = 1)
            {
                // A fatal assertion leaves only this helper, so with an unknown port name the
                // calling test goes on with nothing sent.
                auto output = ports.openOutput (portName);
                ASSERT_NE (output, nullptr) << portName;
                juce::MidiBuffer block;

                for (size_t i = 0; i < messages.size(); ++i)
                {
                    // All events sit at sample position 0. A MidiBuffer keeps events of equal
                    // position in the order they were added, so the transfer stays in sequence.
                    block.addEvent (messages[i], 0);

                    // A block goes out when it is full or when the messages run out, so a last,
                    // smaller block is not lost. With batchSize 2 the 592 messages of a transfer
                    // leave as 296 blocks.
                    if (block.getNumEvents() == (int) batchSize || i + 1 == messages.size())
                    {
                        output->sendBlockOfMessagesNow (block);
                        block.clear();
                    }
                }
            }
        };

        /** What the editor's port test and the product detection make of a port name. */
        bool looksLikeOrbiq (const juce::String& name) { return name.containsIgnoreCase ("orbiq"); }
        // The wildcards on both sides of the model let a number follow it, so "Orbiq Vantor 2" is
        // still detected as a Vantor.
        bool detectedAs (const juce::String& name, const char* pattern) { return name.toLowerCase().trim().matchesWildcard (pattern, true); }
    } // namespace

    TEST_F (Unit, ListsAnInputAndAnOutputNamedAfterItsModel)
    {
        struct Case
        {
            UnitModel model;
            const char* name;
            const char* pattern;
            const char* otherPattern;
        };

        const Case cases[] = {
            { UnitModel::vantor, "Orbiq Vantor", "*vantor*", "*surel*" },
            { UnitModel::surel, "Orbiq Surel", "*surel*", "*vantor*" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // The unit lives for one round. Its ports go with it, which is why each round can
            // expect exactly one name in each list.
            SimulatedUnit unit (c.model, bus);
            const auto name = unit.getPortName();

            EXPECT_EQ (name, c.name);
            EXPECT_EQ (unit.getModel(), c.model);
            EXPECT_EQ (unit.getOperatingState(), OperatingState::normal);
            EXPECT_TRUE (looksLikeOrbiq (name));
            EXPECT_TRUE (detectedAs (name, c.pattern));
            EXPECT_FALSE (detectedAs (name, c.otherPattern));
            EXPECT_EQ (ports.getOutputNames(), juce::StringArray (c.name));
            EXPECT_EQ (ports.getInputNames(), juce::StringArray (c.name));
            EXPECT_NE (ports.openInput (name, [] (const juce::MidiMessage&) {}), nullptr);
        }

        // The last unit ended with the loop body, so a name still listed here would be a port left
        // behind.
        EXPECT_TRUE (ports.getOutputNames().isEmpty());
        EXPECT_TRUE (ports.getInputNames().isEmpty());
    }

    TEST_F (Unit, UnitsNeverShareAPortName)
    {
        // Held by pointer so that it can be destroyed while the other units live on, which frees
        // its name.
        auto first = std::make_unique<SimulatedUnit> (UnitModel::vantor, bus);
        SimulatedUnit second (UnitModel::vantor, bus);
        SimulatedUnit surel (UnitModel::surel, bus);

        EXPECT_EQ (first->getPortName(), "Orbiq Vantor");
        EXPECT_EQ (second.getPortName(), "Orbiq Vantor 2");
        EXPECT_EQ (surel.getPortName(), "Orbiq Surel");

        for (const auto* unit : { first.get(), &second })
        {
            EXPECT_TRUE (looksLikeOrbiq (unit->getPortName()));
            EXPECT_TRUE (detectedAs (unit->getPortName(), "*vantor*"));
        }

        // A freed name is taken again; a name some other port holds is not.
        first.reset();
        SimulatedUnit third (UnitModel::vantor, bus);
        EXPECT_EQ (third.getPortName(), "Orbiq Vantor");

        MidiRecorder impostor (bus, "Orbiq Vantor 3");
        // Number 1 is held by third, 2 by second and 3 by the recorder's port, so the first free
        // number is 4.
        SimulatedUnit fourth (UnitModel::vantor, bus);
        EXPECT_EQ (fourth.getPortName(), "Orbiq Vantor 4");

        // The list follows the order in which the living ports were created: the reused name
        // stands after Orbiq Surel, not in its old first place.
        EXPECT_EQ (ports.getOutputNames(), juce::StringArray ({ "Orbiq Vantor 2", "Orbiq Surel", "Orbiq Vantor", "Orbiq Vantor 3", "Orbiq Vantor 4" }));
    }

    TEST (UnitPortName, UpgradeModeNamesCarryTheUpgradeTextAndNoModel)
    {
        for (const auto model : { UnitModel::vantor, UnitModel::surel })
        {
            // The last argument numbers the name: 1 adds nothing, 2 puts a 2 at the end. The model
            // makes no difference in this mode, so both rounds expect the same texts.
            const auto first = unitPortName (model, OperatingState::firmwareUpgrade, 1);
            const auto second = unitPortName (model, OperatingState::firmwareUpgrade, 2);

            EXPECT_EQ (first, "Corvane firmware upgrade");
            EXPECT_EQ (second, "Corvane firmware upgrade 2");

            for (const auto& name : { first, second })
            {
                EXPECT_TRUE (name.containsIgnoreCase (unitUpgradePortText)) << name;
                EXPECT_FALSE (detectedAs (name, "*vantor*") || detectedAs (name, "*surel*")) << name;
            }
        }
    }

    // A typed line that is no control id is answered with why nothing was pressed; an id presses.
    TEST_F (Unit, ATypedLineThatIsNoControlIdSaysWhy)
    {
        // Not put on the fixture's bus, so the expected texts take the name from the unit instead
        // of assuming one.
        SimulatedUnit unit (UnitModel::vantor);
        const auto name = unit.getPortName();

        // 0 and 90 lie just outside the valid range 1 to 89. 1.5 would pass as 1, and a word as 0,
        // if only the leading digits were read.
        for (const juce::String line : { "knob", "90", "0", "-1", "1.5" })
        {
            SCOPED_TRACE (line);
            EXPECT_EQ (unit.operateTyped (line), line.quoted() + " is not a control id: type one from 1 to 89 and Enter to press that control on " + name);
        }

        // Spaces around the id are accepted. The call streamed after the check runs only on
        // failure, so a passing test presses the control once.
        EXPECT_TRUE (unit.operateTyped (" 65 ").startsWith (name + ": control 65 sent ")) << unit.operateTyped ("65");
    }

    TEST_F (Unit, KeepsTheLastCompleteMappingSentThroughItsPort)
    {
        SimulatedUnit unit (UnitModel::vantor, bus);
        const auto first = patternedMapping (156, 0, 1, 0);
        // Differs from first in protocol, mode and record bytes, so any part left over from the
        // first mapping would show.
        const auto second = patternedMapping (156, 1, 4, 9);

        EXPECT_FALSE (unit.getLastMapping().has_value());
        // The first argument is the number of mappings already received: 0 waits for the first
        // one, 1 further down for the second. Nothing was sent yet, so this wait has to run out.
        EXPECT_FALSE (unit.waitForMapping (0, 20).has_value());

        send (unit.getPortName(), transferOf (first));
        const auto received = unit.waitForMapping (0, waitMs);
        ASSERT_TRUE (received.has_value());
        EXPECT_EQ (*received, first);

        // Blocks of two, as the program paces most records.
        send (unit.getPortName(), transferOf (second), 2);
        const auto replaced = unit.waitForMapping (1, waitMs);
        ASSERT_TRUE (replaced.has_value());
        EXPECT_EQ (*replaced, second);
        EXPECT_EQ (unit.getLastMapping(), second);
        EXPECT_EQ (unit.getMappingCount(), 2);
        EXPECT_TRUE (unit.getRejections().isEmpty()) << unit.getRejections().joinIntoString ("; ");
    }

    TEST_F (Unit, TwoUnitsDecodeTheirOwnTransfersAtTheSameTime)
    {
        SimulatedUnit vantor (UnitModel::vantor, bus);
        SimulatedUnit surel (UnitModel::surel, bus);
        const auto toVantor = patternedMapping (156, 0, 2, 1);
        const auto toSurel = patternedMapping (161, 1, 3, 2);

        // Overlaps the two transfers in time. The thread uses surel and toSurel by reference, so
        // it is joined before the checks and before either goes out of scope.
        std::thread other ([&]
                           { send (surel.getPortName(), transferOf (toSurel)); });
        send (vantor.getPortName(), transferOf (toVantor));
        other.join();

        EXPECT_EQ (vantor.waitForMapping (0, waitMs), toVantor);
        EXPECT_EQ (surel.waitForMapping (0, waitMs), toSurel);
    }

    TEST_F (Unit, ABrokenTransferKeepsTheLastMappingAndIsReported)
    {
        SimulatedUnit unit (UnitModel::surel, bus);
        const auto kept = patternedMapping (161, 0, 1, 5);
        // Keeps the start, the header and 298 record notes, 300 messages in all. The seed differs
        // from that of kept, so record bytes leaking into the stored mapping would be noticed.
        const auto broken = firstOf (transferOf (patternedMapping (161, 0, 1, 6)), firstRecordByteAt + 298);

        send (unit.getPortName(), joined ({ transferOf (kept), broken }));
        // A cut-off transfer produces no mapping to wait for, so the wait is on the message count:
        // 592 + 300 = 892.
        ASSERT_TRUE (unit.waitForMessages ((int) (transferLength + broken.size()), waitMs));

        // Cut off with nothing after it, the transfer is still pending: nothing to report yet.
        EXPECT_EQ (unit.getLastMapping(), kept);
        EXPECT_TRUE (unit.getRejections().isEmpty());

        // A controller message is no nibble note, so it cannot continue the transfer and makes the
        // unit give it up.
        send (unit.getPortName(), { bytes ({ 0xb0, 0x07, 0x64 }) });
        ASSERT_TRUE (unit.waitForMessages ((int) (transferLength + broken.size() + 1), waitMs));

        EXPECT_EQ (unit.getLastMapping(), kept);
        EXPECT_EQ (unit.getMappingCount(), 1);
        EXPECT_EQ (unit.getRejections(), juce::StringArray ("transfer cut short after 298 of 588 record bytes by B0 07 64"));
    }

    TEST_F (Unit, ReportsEachMappingAndEachRefusalToItsReporter)
    {
        SimulatedUnit unit (UnitModel::vantor, bus);
        const auto mapping = patternedMapping (156, 1, 4, 3);
        // Guards reports, so that the reporter can run on another thread than the test's; the
        // checks below take the same lock.
        std::mutex reportsLock;
        juce::StringArray reports;

        unit.setReporter ([&] (const juce::String& text)
                          {
                          const std::lock_guard<std::mutex> guard (reportsLock);
                          reports.add (text); });

        // Product 0 is not the unit's own 156, so the command after the complete mapping is
        // refused. That gives one report of each kind, in this order.
        send (unit.getPortName(), joined ({ transferOf (mapping), { enterUpgradeMessage (0) } }));
        ASSERT_TRUE (unit.waitForMessages ((int) transferLength + 1, waitMs));

        const std::lock_guard<std::mutex> guard (reportsLock);
        ASSERT_EQ (reports.size(), 2);
        EXPECT_EQ (reports[0], "Orbiq Vantor received a mapping:\n" + formatMappingTable (mapping));
        EXPECT_TRUE (reports[1].startsWith ("Orbiq Vantor refused: ")) << reports[1];
        EXPECT_EQ (reports[1].fromFirstOccurrenceOf ("refused: ", false, false), unit.getRejections()[0]);
    }

    TEST_F (Unit, KeepsOnlyTheLatestRejections)
    {
        SimulatedUnit unit (UnitModel::vantor, bus);
        // Five more than the unit keeps, so exactly the five oldest, products 1000 to 1004, must
        // drop out.
        constexpr int sent = SimulatedUnit::keptRejections + 5;
        Messages commands;

        // Enter commands for products that are not the unit's own (156), so each one is refused.
        for (int product = 1000; product < 1000 + sent; ++product)
            commands.push_back (enterUpgradeMessage (product));

        // With the batch size equal to the number of commands, they all travel in one block.
        send (unit.getPortName(), commands, commands.size());
        ASSERT_TRUE (unit.waitForMessages (sent, waitMs));

        const auto rejections = unit.getRejections();
        ASSERT_EQ (rejections.size(), SimulatedUnit::keptRejections);
        // The space after the number keeps a longer number that begins with the same digits from
        // matching.
        EXPECT_TRUE (rejections[0].contains ("product 1005 ")) << rejections[0];
        EXPECT_TRUE (rejections[rejections.size() - 1].contains ("product " + juce::String (1000 + sent - 1) + " ")) << rejections[rejections.size() - 1];
    }
} // namespace test

} // namespace keyloom
