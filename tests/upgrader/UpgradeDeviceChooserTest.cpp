/*
 * Checks the step where the user picks the MIDI port of the unit to upgrade. The tests put virtual
 * ports and simulated units on the fixture's bus, switch some units into upgrade mode, let
 * settledOutputs produce the port list and hand it to an UpgradeDeviceSelectComponent. The product
 * and filter given to settledOutputs are the ones given to the chooser, since together they decide
 * which entry is preselected. Test mode and auto mode are set through upgraderState() before the
 * chooser is built. Warnings land in a scripted prompt object, so they can be compared as text.
 */
#include "WizardTestSupport.h"

namespace keyloom
{

namespace test
{
    namespace
    {
        const juce::String notFound = "Warning: Cannot find target unit!";

        struct ClickCounter final : public juce::Button::Listener
        {
            void buttonClicked (juce::Button*) override { ++clicks; }
            int clicks = 0;
        };

        using UpgradeDeviceChooser = WizardTest;
    } // namespace

    // The rows run in order on the same units and build on each other: the third puts upgrading
    // into upgrade mode, where it stays for the fourth, and the fifth adds secondUpgrading.
    // Reordering the rows changes what is on the bus when a row starts.
    TEST_F (UpgradeDeviceChooser, PreselectsTheExpectedPortOrWarns)
    {
        // Created before the units so that it is the first entry of the list, the one the box
        // falls back to when nothing can be preselected.
        auto keyboard = bus.createOutput ("USB Keyboard", {});
        auto vantor = makeUnit (UnitModel::vantor);
        auto surel = makeUnit (UnitModel::surel);
        auto upgrading = makeUnit (UnitModel::surel);
        auto secondUpgrading = makeUnit (UnitModel::vantor);

        const struct
        {
            const char* name;
            std::function<void()> arrange;
            ProductId product;
            juce::String filter;
            juce::String selected; // empty: the first entry, after the warning
        } cases[] = {
            { "the Vantor for 156", [] {}, vantorProduct, {}, "Orbiq Vantor" },
            { "the Surel for 161", [] {}, surelProduct, {}, "Orbiq Surel" },
            { "a unit in upgrade mode blocks the preselection",
              [&]
              { ASSERT_TRUE (enterUpgradeMode (upgrading->getPortName(), surelProduct, {}, environment)); },
              vantorProduct,
              {},
              {} },
            { "the one port in upgrade mode", [] {}, vantorProduct, upgradePortText, upgradeDisplayName },
            { "two ports in upgrade mode",
              [&]
              { ASSERT_TRUE (enterUpgradeMode (secondUpgrading->getPortName(), vantorProduct, {}, environment)); },
              vantorProduct,
              upgradePortText,
              {} },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            c.arrange();
            ScriptedPrompts answers;

            UpgradeDeviceSelectComponent chooser (c.product, c.filter, settledOutputs (c.product, c.filter, environment));

            EXPECT_EQ (answers.messages(), c.selected.isEmpty() ? juce::StringArray (notFound) : juce::StringArray());
            EXPECT_EQ (chooser.getPortBox().getText(), c.selected.isEmpty() ? juce::String ("USB Keyboard") : c.selected);
            EXPECT_EQ (chooser.getSelectedName(), chooser.getPortBox().getText());
            // Preselecting does not count as a change of the selection, so the index is still -1
            // here even when the expected port was found.
            EXPECT_EQ (chooser.getSelectedIndex(), -1);
        }
    }

    // Without a filter the port in upgrade mode is refused and other ports pass, even a plain
    // keyboard. With the filter it is the reverse: the port in upgrade mode passes, while the
    // Vantor in normal operation and the "Corvane Dev Midi" port are refused. Test mode turns a
    // refusal into an acceptance in both settings.
    TEST_F (UpgradeDeviceChooser, AcceptsOnlyAPortOfTheExpectedKind)
    {
        // On the bus just to show that the chooser leaves it out of its list.
        auto synth = bus.createOutput ("Microsoft GS Wavetable Synth", {});
        auto keyboard = bus.createOutput ("USB Keyboard", {});
        auto vantor = makeUnit (UnitModel::vantor);
        auto upgrading = makeUnit (UnitModel::surel);
        ASSERT_TRUE (enterUpgradeMode (upgrading->getPortName(), surelProduct, {}, environment));
        auto board = bus.createOutput ("Corvane Dev Midi", {});

        const struct
        {
            juce::String filter;
            bool testMode;
            juce::String chosen;
            bool accepted;
        } cases[] = {
            { {}, false, "Orbiq Vantor", true },
            { {}, false, "USB Keyboard", true },
            { {}, false, upgradeDisplayName, false },
            { {}, true, upgradeDisplayName, true },
            { upgradePortText, false, upgradeDisplayName, true },
            { upgradePortText, false, "Orbiq Vantor", false },
            { upgradePortText, false, "Corvane Dev Midi", false },
            { upgradePortText, true, "Corvane Dev Midi", true },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.filter + " " + c.chosen + (c.testMode ? " in test mode" : ""));
            // Set in every row because the state is shared and outlives the chooser: a row would
            // otherwise inherit the mode of the row before.
            upgraderState().testMode = c.testMode;
            UpgradeDeviceSelectComponent chooser (vantorProduct, c.filter, settledOutputs (vantorProduct, c.filter, environment));
            EXPECT_FALSE (chooser.getPortBox().getText().containsIgnoreCase ("Microsoft")) << "never listed";

            const auto preselected = chooser.getPortBox().getText();
            bool refused = false;
            // pickPort returns a function that is then applied to the chooser; refused is passed
            // by address so that the pick can report back.
            pickPort (c.chosen, &refused) (chooser);

            EXPECT_EQ (chooser.getPortBox().getText(), c.chosen);
            EXPECT_EQ (! refused, c.accepted);
            EXPECT_EQ (chooser.getSelectedName(), c.chosen);
            // Only a change of the selection sets the index.
            const auto changed = preselected != c.chosen;
            // Picking the name the box already shows is no change, so the index keeps its initial
            // -1. After a real change it is the name's place in the display names of the current
            // output ports, whether the pick was accepted or refused.
            EXPECT_EQ (chooser.getSelectedIndex(), changed ? listOutputPortDisplayNames (ports.getOutputNames()).indexOf (c.chosen) : -1);
        }
    }

    TEST_F (UpgradeDeviceChooser, InAutoModeOkIsPressedWhenThePortIsFound)
    {
        auto vantor = makeUnit (UnitModel::vantor);
        upgraderState().autoMode = true;

        // The one unit present is a Vantor, so the first round finds its port and expects one
        // click, and the second, for the Surel, finds none and expects zero.
        for (auto product : { vantorProduct, surelProduct })
        {
            SCOPED_TRACE (product);
            UpgradeDeviceSelectComponent chooser (product, {}, settledOutputs (product, {}, environment));
            ClickCounter counter;
            // Attached once the chooser is built, so a click made inside the constructor would not
            // be counted; the expected one has to come from the message loop, which runs below for
            // 50 ms.
            chooser.getOkButton().addListener (&counter);

            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

            EXPECT_EQ (counter.clicks, chooser.foundExpectedPort() ? 1 : 0);
            EXPECT_EQ (chooser.foundExpectedPort(), product == vantorProduct);
            // The counter is declared after the chooser and so destroyed before it; it must leave
            // the button's listener list first.
            chooser.getOkButton().removeListener (&counter);
        }
    }

    TEST_F (UpgradeDeviceChooser, LaysOutTheBoxAndButtons)
    {
        UpgradeDeviceSelectComponent chooser (vantorProduct, {}, settledOutputs (vantorProduct, {}, environment));

        EXPECT_EQ (chooser.getName(), "DeviceSelectComponent");
        // The numbers fit together: the box spans 8 to 292, which leaves 8 on both sides of the
        // 300 width. Cancel ends 10 from the right and bottom edges, and OK ends at 190, where
        // Cancel starts.
        EXPECT_EQ (chooser.getBounds(), juce::Rectangle<int> (0, 0, 300, 200));
        EXPECT_EQ (chooser.getPortBox().getBounds(), juce::Rectangle<int> (8, 76, 284, 24));
        EXPECT_EQ (chooser.getCancelButton().getBounds(), juce::Rectangle<int> (190, 160, 100, 30));
        EXPECT_EQ (chooser.getOkButton().getBounds(), juce::Rectangle<int> (90, 160, 100, 30));
        EXPECT_EQ (chooser.getOkButton().getButtonText(), "OK");

        // A line above the box says what to choose, in normal operation and in firmware-upgrade mode.
        EXPECT_EQ (chooser.getPrompt().getText(), "Choose the MIDI port of the Vantor to upgrade, then click OK.");
        EXPECT_EQ (chooser.getPrompt().getBounds(), juce::Rectangle<int> (8, 8, 284, 64));
        // An empty list is passed here: the wording follows the filter, not the ports that were
        // found.
        UpgradeDeviceSelectComponent upgradeModeChooser (vantorProduct, upgradePortText, {});
        EXPECT_EQ (upgradeModeChooser.getPrompt().getText(), "Choose \"Corvane firmware upgrade manager\", the unit waiting in firmware-upgrade mode, then click OK.");
    }
} // namespace test

namespace test
{
    // The list can change between the tries: the entry preselected is the one the box shows for the
    // port found, not the entry at the port's place in a newer list.
    TEST_F (UpgradeDeviceChooser, PreselectsFromTheListTheBoxShows)
    {
        auto surel = makeUnit (UnitModel::surel);
        auto keyboard = bus.createOutput ("USB Keyboard", {});
        // Declared outside the callback because the port leaves the bus with its handle; a local
        // one would be gone as soon as the callback returned.
        std::unique_ptr<VirtualMidiOutput> upgradePort;

        // During the pause after the first try the keyboard goes and a unit in upgrade mode comes.
        clock.scheduler() (10, [&]
                           {
                           keyboard.reset();
                           upgradePort = bus.createOutput (upgradePortText, {}); });

        UpgradeDeviceSelectComponent chooser (vantorProduct, upgradePortText, settledOutputs (vantorProduct, upgradePortText, environment));

        // The port turned up on a later try, so the first try's failure must not have caused a
        // warning.
        EXPECT_TRUE (prompts.boxes.empty()) << prompts.messages().joinIntoString ("|");
        EXPECT_EQ (chooser.getPortBox().getText(), upgradeDisplayName);
        EXPECT_EQ (chooser.getSelectedName(), upgradeDisplayName);
        EXPECT_TRUE (chooser.isSelectionAcceptable());
    }
} // namespace test

} // namespace keyloom
