/*
 * Drives the editor view with MIDI from a simulated unit and checks which controls light, what
 * learn selects and what the user is told. In the UnitActivity tests operate() makes the unit
 * send, the message loop runs until the view's follower has counted the messages, and the test
 * then reads the lit ids, the selection, the boxes or the hint. The ConnectionFailure tests put a
 * backend in place of the unit whose ports are listed but do not open, and compare the alerts and
 * questions that follow.
 */
#include "EditorTestSupport.h"

#include "../ScreenReaderRecorder.h"

#include "SimulatedUnit.h"

namespace keyloom
{

// The editor listening to a simulated unit on the program's port layer: the picture lights the
// controls the unit uses, and learn selects them.
namespace
{

    // An upper bound, not a delay: waitUntilHandled() returns as soon as its count is reached, so
    // a large value slows down failing runs alone.
    constexpr int timeoutMs = 5000;

    class UnitActivity : public EditorTest
    {
    protected:
        UnitActivity()
        {
            // The unit already exists here, because member initializers run before the constructor
            // body. The name is set first because listenToUnit() goes by the device name in the
            // model.
            model->setDeviceName (unit->getPortName());
            // EXPECT rather than ASSERT, because GoogleTest's fatal assertions return from the
            // function and cannot be used in a constructor.
            EXPECT_TRUE (view->listenToUnit());
        }

        // What the unit sends reaches the view as the message loop would hand it over.
        void operate (int id, Gesture gesture = Gesture::press)
        {
            // Read before the unit sends, so that a message handled early still counts. With 4
            // handled before and 2 sent, the wait ends at 6.
            const auto before = view->getUnitFollower().getHandled();
            const auto sent = (int) unit->operate (id, gesture).size();
            // With nothing sent the wait would succeed at once and the test would go on to check
            // an idle view. A fatal failure here leaves this helper, not the test that called it.
            ASSERT_GT (sent, 0);
            ASSERT_TRUE (waitUntilHandled (before + sent)) << "the view did not receive what control " << id << " sent";
        }

        // Has to run on the message thread, since it runs the dispatch loop itself. A count that
        // is already reached returns true without dispatching anything.
        bool waitUntilHandled (int count) const
        {
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

            while (view->getUnitFollower().getHandled() < count)
            {
                if (juce::Time::getMillisecondCounter() > end)
                    return false;

                // Slices of 5 ms let pending messages be delivered while the count and the
                // deadline are looked at again soon.
                juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
            }

            return true;
        }

        // The ids come out in ascending order, so a list to compare with has to be ascending too.
        std::vector<int> litControls() const
        {
            std::vector<int> lit;

            for (int id = firstControlId; id <= lastControlId; ++id)
                if (view->isLit (id))
                    lit.push_back (id);

            return lit;
        }

        // Gives 0 when nothing is selected, so a test that expects an id fails with a readable
        // value instead of following a null pointer.
        int selectedId() const
        {
            auto* selected = view->selectedControl();
            return selected != nullptr ? selected->getControlId() : 0;
        }

        // The boxes as they stand, to compare with what a click shows.
        juce::StringArray boxTexts() const
        {
            return { selectedText (view->getTypeBox()), selectedText (view->getChannelBox()), selectedText (view->getMessageBox()) };
        }

        // Held by pointer so that a test can take the unit away and bring it back while the view
        // lives on. As a member of the derived class it is destroyed before the EditorTest base.
        std::unique_ptr<SimulatedUnit> unit = std::make_unique<SimulatedUnit> (UnitModel::vantor);
    };

    // A half of the jog wheel's picture stands for its direction in every jog layer, so the ids of
    // that direction light together.
    TEST_F (UnitActivity, AMessageLightsTheControlsThatSendIt)
    {
        const struct
        {
            const char* what;
            int id;
            Gesture gesture;
            // Every id expected to glow, not just the one operated. A message does not tell which
            // control sent it: controls 1 and 49 both send note 0, so operating 1 lights both.
            std::vector<int> lit;
        } cases[] = {
            { "a button", 25, Gesture::press, { 25 } },
            { "a knob turned clockwise", 65, Gesture::turnClockwise, { 65 } },
            { "a knob turned counter-clockwise", 65, Gesture::turnCounterClockwise, { 65 } },
            { "a fader", 77, Gesture::press, { 77 } },
            { "the jog wheel", 74, Gesture::press, { 74, 87, 89 } },
            { "note 0 of two buttons", 1, Gesture::press, { 1, 49 } },
        };

        for (const auto& c : cases)
        {
            operate (c.id, c.gesture);
            EXPECT_EQ (litControls(), c.lit) << c.what;

            // The glow lasts a moment only.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (ActivityOverlay::glowMs + 150);
            // Also keeps the rows apart: a glow left over from one row would be counted in the
            // next.
            EXPECT_TRUE (litControls().empty()) << c.what;
        }
    }

    TEST_F (UnitActivity, AMessageOfNoControlChangesNothing)
    {
        // The unit still holds its factory Mackie mapping; in Pro Tools its notes mean nothing.
        chooseMode (ControlMode::ProTools);
        // Gives the test a selection and box texts that a wrongly handled message would disturb.
        clickControl (30);
        const auto boxes = boxTexts();

        // operate() returns after the view has handled the message, so the unchanged state below
        // is a result and not a message still on its way.
        operate (25);
        EXPECT_TRUE (litControls().empty());
        EXPECT_EQ (selectedId(), 30);
        EXPECT_EQ (boxTexts(), boxes);
    }

    TEST_F (UnitActivity, MessagesFromAnotherPortAreIgnored)
    {
        auto other = VirtualMidiBus::getInstance().createInput ("Other unit");
        const auto before = view->getUnitFollower().getHandled();
        // Note On 24 with velocity 127 on channel 1, the same bytes that control 25 sends. If the
        // view heard this port, control 25 would light.
        other->send (juce::MidiMessage (0x90, 0x18, 0x7F));
        // The handled count is expected to stay put, so it cannot be waited for. The port is
        // drained first, then the loop gets 20 ms to deliver anything that did reach the view.
        ASSERT_TRUE (other->waitUntilIdle (timeoutMs));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

        EXPECT_EQ (view->getUnitFollower().getHandled(), before);
        EXPECT_TRUE (litControls().empty());
    }

    // A unit that goes away leaves the editor working; Connect listens again to the unit that is back.
    TEST_F (UnitActivity, APortThatDisappearsIsListenedToAgainOnConnect)
    {
        // Copied before the unit is destroyed, to compare with the name of its successor.
        const auto name = unit->getPortName();
        unit.reset();
        clickControl (25);
        EXPECT_EQ (selectedId(), 25);

        unit = std::make_unique<SimulatedUnit> (UnitModel::vantor);
        // The model still holds the old name, so the later listenToUnit() can find the new unit
        // only under that same name.
        ASSERT_EQ (unit->getPortName(), name);
        const auto before = view->getUnitFollower().getHandled();
        // Calls the unit directly, because the operate() helper would wait for a count that must
        // not rise here.
        unit->operate (65);
        ASSERT_TRUE (unit->waitUntilIdle (timeoutMs));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        EXPECT_EQ (view->getUnitFollower().getHandled(), before) << "heard a port that was not opened again";

        ASSERT_TRUE (view->listenToUnit());
        operate (65);
        EXPECT_EQ (litControls(), std::vector<int> { 65 });
    }

    TEST_F (UnitActivity, ListeningFailsQuietlyWithoutThePort)
    {
        model->setDeviceName ("Orbiq Nowhere");
        EXPECT_FALSE (view->listenToUnit());
        // The constructor had begun to listen to the unit's port. A failed attempt leaves the
        // follower listening to nothing, not to the earlier port.
        EXPECT_FALSE (view->getUnitFollower().isListening());
        clickControl (25);
        EXPECT_EQ (selectedId(), 25);
    }

    TEST_F (UnitActivity, LKeyAndEscapeSwitchLearn)
    {
        const int escape = juce::KeyPress::escapeKey;

        const struct
        {
            // Pressed in order, and only the answer to the last one is compared. In { 'L', escape,
            // escape } the first Escape ends learn, so the second finds it off and is not taken.
            std::vector<int> keys;
            bool learning;
            bool lastKeyTaken; // Escape not taken goes on to the window, which quits
        } cases[] = {
            { { 'L' }, true, true },
            { { 'L', 'L' }, false, true },
            { { 'l' }, true, true },
            { { 'L', escape }, false, true },
            { { escape }, false, false },
            { { 'L', escape, escape }, false, false },
        };

        for (const auto& c : cases)
        {
            // The rows share one view, so each starts with learn off whatever the row before left
            // behind.
            view->setLearning (false);
            bool taken = false;

            for (auto key : c.keys)
                taken = view->keyPressed (juce::KeyPress (key));

            EXPECT_EQ (view->isLearning(), c.learning) << c.keys.size() << " keys";
            EXPECT_EQ (taken, c.lastKeyTaken) << c.keys.size() << " keys";
        }
    }

    TEST_F (UnitActivity, LearnSelectsTheControlAsAClickWould)
    {
        chooseMode (ControlMode::UserMcp);
        clickControl (65);
        const auto clicked = boxTexts();
        // Moves the selection away from 65, so that finding 65 selected later can only come from
        // learn.
        clickControl (25);

        press ('L');
        operate (65, Gesture::turnCounterClockwise);

        EXPECT_EQ (selectedId(), 65);
        EXPECT_EQ (boxTexts(), clicked);
        EXPECT_TRUE (view->getRotationBox().isVisible());
        EXPECT_TRUE (view->getHint().startsWith ("Control 65 sends Control Change 16")) << view->getHint();
    }

    TEST_F (UnitActivity, LearnTellsScreenReadersWhatItSelected)
    {
        // Created before the first key press, so that it hears everything from the start.
        ScreenReaderRecorder heard;
        press ('L');
        operate (65, Gesture::turnCounterClockwise);
        chooseMode (ControlMode::ProTools);
        operate (25);

        // The whole list is compared, so an extra or reordered announcement fails too. The last
        // entry shows that learn stays on through the change of mode.
        EXPECT_EQ (heard.announcements,
                   juce::StringArray ({ "Learn selected Strip 1 knob, Vantor: Controller 16 on channel 1",
                                        "Mode Pro Tools",
                                        "No control sends Note On 24 (C(1)) velocity 127 channel 1 (90 18 7F) in this mode" }));
    }

    TEST_F (UnitActivity, LearnOfSeveralControlsSelectsTheFirst)
    {
        press ('L');
        // Note 0 belongs to controls 1 and 49. The selection can hold one of them, so the hint
        // gives the number of senders.
        operate (1);

        EXPECT_EQ (selectedId(), 1);
        EXPECT_TRUE (view->getHint().startsWith ("2 controls send Note On 0")) << view->getHint();
    }

    TEST_F (UnitActivity, LearnOfNoControlSaysWhatArrived)
    {
        chooseMode (ControlMode::ProTools);
        clickControl (30);
        press ('L');
        operate (25);

        EXPECT_EQ (selectedId(), 30);
        // The hint spells out the bytes 90 18 7F: 90 is Note On for channel 1, hexadecimal 18 is
        // note 24 and 7F is velocity 127.
        EXPECT_EQ (view->getHint(), "No control sends Note On 24 (C(1)) velocity 127 channel 1 (90 18 7F) in this mode");
    }

    TEST_F (UnitActivity, LearnOfAJogLayerMessageSelectsTheJogWheelInThatLayer)
    {
        press ('L');
        operate (87);

        EXPECT_EQ (model->getEditorState().jogLayer, 1);
        EXPECT_EQ (selectedId(), 87);
        // The button of layer 1 is at index 0, one below the layer's number.
        EXPECT_TRUE (view->getControlSection().layerButtons[0]->getToggleState());
    }

    TEST_F (UnitActivity, WithLearnOffTheSelectionStays)
    {
        clickControl (30);
        operate (25);
        EXPECT_EQ (selectedId(), 30);
    }
} // namespace

namespace
{
    // Lists the same ports as outputs and inputs, and opens none of them: no unit is attached, or
    // another program holds its ports.
    class UnopenablePorts final : public MidiBackend
    {
    public:
        // A test may replace the names at any time: devices() builds its list anew on each call,
        // so the next query sees the change.
        juce::StringArray names { "Midi Through Port-0", "Orbiq Vantor" };

        juce::Array<juce::MidiDeviceInfo> getOutputs() override { return devices(); }
        juce::Array<juce::MidiDeviceInfo> getInputs() override { return devices(); }
        std::unique_ptr<MidiOutputPort> openOutput (const juce::MidiDeviceInfo&) override { return nullptr; }
        std::unique_ptr<MidiInputPort> openInput (const juce::MidiDeviceInfo&, MidiInputPort::Callback) override { return nullptr; }

    private:
        juce::Array<juce::MidiDeviceInfo> devices() const
        {
            juce::Array<juce::MidiDeviceInfo> all;

            // The second field is the identifier, for example "unopenable Orbiq Vantor". Outputs
            // and inputs share it, as both come from this list.
            for (const auto& name : names)
                all.add ({ name, "unopenable " + name });

            return all;
        }
    };

    // Built before the view, which works with them.
    struct PortsWithoutAUnit
    {
        UnopenablePorts backend;
        // Holds the address of backend, so backend has to be declared first: members are built in
        // order of declaration and destroyed in reverse.
        MidiPorts ports { { &backend } };
    };

    // The order of the bases matters: PortsWithoutAUnit comes first, so ports is complete when the
    // EditorTest constructor receives it. Swapping them would pass on an object not yet built.
    class ConnectionFailure : protected PortsWithoutAUnit, public EditorTest
    {
    protected:
        ConnectionFailure()
            : EditorTest (ports)
        {
        }
    };
} // namespace

// Learn waits for a unit only while one is listened to; otherwise it stays off and says what to do.
TEST_F (ConnectionFailure, LearnSaysWhyItCannotHearTheUnit)
{
    const struct
    {
        // One row for each stage at which listening can stop: no name at all, a name that the
        // backend does not list, and a listed name whose input does not open.
        const char* deviceName;
        const char* alert;
    } cases[] = {
        { "", "Learn: No unit is chosen. Click Connect and choose the unit." },
        { "Orbiq Surel", "Learn: No Orbiq unit found. Check the USB cable, and close other programs that use its MIDI ports." },
        { "Orbiq Vantor", "Learn: Could not open the MIDI input of Orbiq Vantor. Close other programs that use its MIDI ports, then click Connect again." },
    };

    for (const auto& c : cases)
    {
        // Alerts pile up over the rows, and the comparison below is with the whole list.
        alerts.clear();
        model->setDeviceName (c.deviceName);
        press ('L');

        EXPECT_FALSE (view->isLearning()) << c.deviceName;
        EXPECT_EQ (alerts, juce::StringArray (c.alert)) << c.deviceName;
    }
}

TEST_F (ConnectionFailure, ConnectWithoutAnOrbiqPortSaysSoAndOffersEveryPort)
{
    backend.names = { "Midi Through Port-0" };
    // The answer has to be in place before the click that brings up the question.
    answers.add ("Cancel");
    click (view->getConnectButton());

    EXPECT_EQ (questions,
               juce::StringArray ("Select your device: No Orbiq unit found. Check the USB cable, and close other programs that use its MIDI ports. [Show All Ports|Cancel; default Cancel]"));
    EXPECT_EQ (model->getDeviceName(), "");
}

TEST_F (ConnectionFailure, ASendToAPortThatDoesNotOpenSaysWhatToDo)
{
    // This name is among the listed outputs, so sending gets as far as opening the port, where the
    // backend returns null.
    model->setDeviceName ("Orbiq Vantor");
    clickSend();

    EXPECT_EQ (alerts, juce::StringArray ("Send Mapping: Orbiq Vantor: could not open device\nClose other programs that use the unit's MIDI ports, then send again."));
}

} // namespace keyloom
