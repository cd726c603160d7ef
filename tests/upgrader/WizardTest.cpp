/*
 * Drives the firmware upgrade wizard with simulated units and scripted answers, then checks the
 * step it lands on, the buttons left enabled, the window title and the messages shown. The steps
 * run from 0 to 4 (Connect, Enter, Activate, Select Version or Load File, Upgrade); -1 means that
 * none is done, which is also where a finished upgrade ends. Tests either press the buttons in
 * turn or jump ahead with setStep, which moves the wizard without doing the earlier steps' work on
 * a unit. Answers are queued before the press that needs them, because the outcome is checked
 * right after it. The developer modes live in the process-wide upgraderState(), so a mode set for
 * one case can reach the next unless it is reset.
 */
#include "WizardTestSupport.h"

#include "../ScreenReaderRecorder.h"

#if ! JUCE_WINDOWS
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <juce_cryptography/juce_cryptography.h>

namespace keyloom
{

namespace test
{
    namespace
    {
        using Buttons = std::vector<bool>;

        // One flag per step button, in step order. This is the state at step -1: Connect can be
        // pressed and the other four wait for it.
        const Buttons onlyConnect { true, false, false, false, false };
        // Connect can show this and still go on: with a Surel attached the message appears and the
        // wizard reaches step 0 all the same.
        const juce::String notFound = "Warning: Cannot find target unit!";

        // Compared as vectors: JUCE 7.0.5 compares two empty MemoryBlocks with memcmp on null pointers.
        std::vector<juce::uint8> bytesOf (const juce::MemoryBlock& block)
        {
            // For an empty block this pointer may be null, so the size is tested before any
            // arithmetic on it and an empty vector is returned instead.
            const auto* data = static_cast<const juce::uint8*> (block.getData());
            return block.isEmpty() ? std::vector<juce::uint8>() : std::vector<juce::uint8> (data, data + block.getSize());
        }

        using Wizard = WizardTest;
    } // namespace

    TEST_F (Wizard, StartsWithOnlyConnectAndTheStepTexts)
    {
        // The second argument selects server mode, which changes what step 3 is called: "Select
        // Version" with it, "Load File" without.
        auto wizard = makeWizard (vantorProduct, true);

        EXPECT_EQ (wizard->getWidth(), 514);
        EXPECT_EQ (wizard->getHeight(), 464);
        EXPECT_EQ (enabledButtons (*wizard), onlyConnect);
        EXPECT_EQ (wizard->getCurrentStep(), -1);
        EXPECT_EQ (wizard->getStepButton (3).getButtonText(), "Select Version");
        EXPECT_EQ (makeWizard (vantorProduct, false)->getStepButton (3).getButtonText(), "Load File");
        EXPECT_EQ (wizard->getStepTextLabel (0).getText(), "Please connect your Corvane device and click \"Connect\" button to create the connection.");
        EXPECT_EQ (wizard->getStepTextLabel (4).getText(), "Click \"Upgrade\" to start the file upload process.");
        // Step numbers outside 0 to 4 must give a harmless text: 5 is one past the last step, and
        // -1 is a value the wizard really holds before Connect.
        EXPECT_EQ (FirmwareUpgradeComponent::stepName (5, true), "Invalid Step");
        EXPECT_EQ (FirmwareUpgradeComponent::stepInstruction (-1, true), "");

        // The grid and the six rows of text.
        wizard->resized();
        // Buttons are 90 wide and start 96 apart, which leaves gaps of 6. The fifth starts at 17 +
        // 4 * 96 = 401 and ends at 491, inside the width of 514.
        EXPECT_EQ (wizard->getStepButton (0).getBounds(), juce::Rectangle<int> (17, 92, 90, 20));
        EXPECT_EQ (wizard->getStepButton (4).getBounds(), juce::Rectangle<int> (17 + 4 * 96, 92, 90, 20));
        // The rows are 56 apart from y = 130. Step 0's text takes the first row and the next one
        // stays free, so step 1 is at 130 + 2 * 56 = 242 and step 4 at 130 + 5 * 56 = 410.
        EXPECT_EQ (wizard->getStepTextLabel (0).getY(), 130);
        EXPECT_EQ (wizard->getStepTextLabel (1).getY(), 242);
        EXPECT_EQ (wizard->getStepTextLabel (4).getY(), 410);
        // Centred: 40 on the left, and 514 - 40 - 434 = 40 on the right.
        EXPECT_EQ (wizard->getProgressBar().getBounds(), juce::Rectangle<int> (40, 36, 434, 24));
    }

    // The warning before the wizard opens carries the warning icon; declined, no wizard opens.
    TEST_F (Wizard, TheWarningBeforeTheWizardShowsTheWarningIconAndCanBeDeclined)
    {
        // Declining must end the call with 0 before any wizard is built, so the one recorded
        // question is the warning itself.
        prompts.answerYes = false;

        EXPECT_EQ (runWizardDialogModal (vantorProduct, nullptr, true, false), 0);
        ASSERT_EQ (prompts.questions.size(), 1u);
        EXPECT_EQ (prompts.questions[0].icon, juce::MessageBoxIconType::WarningIcon);
        EXPECT_EQ (prompts.questions[0].title, "Firmware Upgrader about to start");
        EXPECT_TRUE (prompts.questions[0].message.contains ("IMPORTANT WARNING"));
    }

    // Step n means that steps 0 to n are done, so buttons 0 to n + 1 are enabled and the progress
    // is (n + 1) / 5. Step 1, for example, enables three buttons and shows 0.4. Step 4 has no next
    // button, so it enables the same five as step 3.
    TEST_F (Wizard, SetStepEnablesTheButtonsUpToTheNextStep)
    {
        auto wizard = makeWizard();
        const struct
        {
            int step;
            Buttons enabled;
            double progress;
        } cases[] = {
            { -1, onlyConnect, 0.0 },
            { 0, { true, true, false, false, false }, 0.2 },
            { 1, { true, true, true, false, false }, 0.4 },
            { 2, { true, true, true, true, false }, 0.6 },
            { 3, { true, true, true, true, true }, 0.8 },
            { 4, { true, true, true, true, true }, 1.0 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.step);
            wizard->setStep (c.step);
            EXPECT_EQ (enabledButtons (*wizard), c.enabled);
            EXPECT_DOUBLE_EQ (wizard->getProgress(), c.progress);
        }

        // Busy overrides the step and disables all five buttons. Ending it must bring back the
        // buttons of the current step, here step 4 from the last case, and not those of step -1.
        wizard->setBusy (true);
        EXPECT_EQ (enabledButtons (*wizard), Buttons (5, false));
        wizard->setBusy (false);
        EXPECT_EQ (enabledButtons (*wizard), Buttons (5, true));
    }

    // A screen reader hears the step to take next whenever the step changes, and every new text of
    // the status line.
    TEST_F (Wizard, TellsScreenReadersTheNextStepAndTheStatusLine)
    {
        auto wizard = makeWizard (vantorProduct, true);
        // Created after the wizard, so the list starts with the first setStep below and holds
        // nothing announced while the wizard was built.
        ScreenReaderRecorder heard;

        // Repeating a step or a status text must stay silent: six calls give four announcements.
        // Going back to -1 is a change too, and announces Connect again.
        wizard->setStep (0);
        wizard->setStep (0);
        wizard->setStep (4);
        wizard->setStep (-1);
        wizard->setStatusText ("Downloading");
        wizard->setStatusText ("Downloading");

        EXPECT_EQ (heard.announcements, juce::StringArray ({ "Step 1 done. Step 2 of 5: Enter", "All 5 steps done", "Step 1 of 5: Connect", "Downloading" }));
    }

    TEST_F (Wizard, ConnectWithoutAUnitCountsTheChecksThenWarns)
    {
        auto wizard = makeWizard();
        // Has to be in place before the press, since the titles change while Connect is still
        // waiting. It records each title together with whether closing was allowed at that moment.
        TitleWatch watch (*wizard);

        press (*wizard, 0);

        // A title for each of the fifteen checks, then the plain title again.
        ASSERT_EQ (watch.titles.size(), 16);

        for (int check = 1; check <= 15; ++check)
            EXPECT_EQ (watch.titles[check - 1], "Firmware Upgrade: (" + juce::String (check) + ")");

        EXPECT_EQ (watch.titles[15], "Firmware Upgrade");
        // Fifteen entries of false for the checks, then one true for the plain title. The order
        // matters: the wizard must be free again by the time the plain title is set, or the last
        // entry would be false.
        auto busyThenFree = std::vector<bool> (15, false);
        busyThenFree.push_back (true);
        EXPECT_EQ (watch.closingAllowed, busyThenFree) << "the wait keeps the wizard busy until its end is reported";
        // Fifteen checks must use up at least 15000 on the test's clock, so the wait cannot be cut
        // short by counting faster.
        EXPECT_GE (clock.now(), 15000);
        // The chooser still opens after a fruitless wait, and here it is left without a choice, so
        // the wizard stays at step -1.
        EXPECT_EQ (prompts.dialogTitles, juce::StringArray ("Choose Your Corvane Device"));
        EXPECT_EQ (prompts.messages(), juce::StringArray ("Warning: Cannot find target unit!"));
        EXPECT_EQ (prompts.boxes[0].icon, juce::MessageBoxIconType::NoIcon);
        EXPECT_EQ (enabledButtons (*wizard), onlyConnect);
        EXPECT_EQ (wizard->getWindowTitle(), "Firmware Upgrade");
        EXPECT_TRUE (wizard->isClosingAllowed());
    }

    // Connect weighs the units attached, the port chosen and whether any product is accepted. A
    // Surel passes the default Vantor wizard, though with the warning, until O turns that
    // tolerance off; then a second message follows and the step stays at -1. Two Vantors are
    // refused even though each would fit, because the wizard could not tell which one to upgrade.
    TEST_F (Wizard, ConnectShowsWhatTheChosenPortCallsFor)
    {
        const struct
        {
            const char* name;
            std::vector<UnitModel> units;
            bool pressO;
            bool firstInUpgradeMode;
            // Messages in the order shown, joined with "|". An empty string means that no box may
            // appear.
            juce::String message;
            // Left empty where the title is not checked.
            juce::String title;
            int step;
        } cases[] = {
            { "a Vantor", { UnitModel::vantor }, false, false, {}, "Firmware Upgrade: Vantor", 0 },
            { "a Surel, any product accepted", { UnitModel::surel }, false, false, notFound, "Firmware Upgrade: Surel", 0 },
            { "a Surel for a Vantor wizard after O", { UnitModel::surel }, true, false, notFound + "|The current Keyloom cannot upgrade for this device.", "", -1 },
            { "two Vantors", { UnitModel::vantor, UnitModel::vantor }, false, false, "Connect ONLY the device you want to update.", "", -1 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // Declared inside the loop so that the units of one case are gone before the next one
            // counts what is attached. A leftover Vantor would turn a case with a single unit into
            // one with several.
            std::vector<std::unique_ptr<SimulatedUnit>> attached;

            for (auto model : c.units)
                attached.push_back (makeUnit (model));

            auto wizard = makeWizard();
            // A fresh recorder for each case, so its messages are not mixed with those of the case
            // before.
            ScriptedPrompts answers;
            answers.dialogAnswers.push_back (pickPort (attached[0]->getPortName()));

            // The key must come after the wizard is made, because a new wizard turns the
            // acceptance of any product back on.
            if (c.pressO)
                pressKey (*wizard, 'O');

            press (*wizard, 0);

            EXPECT_EQ (answers.messages().joinIntoString ("|"), c.message);
            EXPECT_EQ (wizard->getCurrentStep(), c.step);

            if (c.title.isNotEmpty())
            {
                EXPECT_EQ (wizard->getWindowTitle(), c.title);
            }

            for (auto& unit : attached)
                forget (*unit);
        }
    }

    // Whatever the answer, this Connect ends at step -1 and the user has to press it again. The
    // answer decides only the other unit's state: No leaves it in upgrade mode, Yes returns it to
    // normal.
    TEST_F (Wizard, ConnectWhileAnotherUnitIsInUpgradeModeOffersToReleaseIt)
    {
        auto stuck = makeUnit (UnitModel::surel);
        auto unit = makeUnit (UnitModel::vantor);

        const struct
        {
            bool answerYes;
            OperatingState after;
        } cases[] = { { false, OperatingState::firmwareUpgrade }, { true, OperatingState::normal } };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.answerYes);
            // Needed in each case, since the unit is back to normal at the end of the one before.
            // This goes through the port directly and not through the wizard, so the wizard does
            // not count the unit as its own.
            ASSERT_TRUE (enterUpgradeMode (stuck->getPortName(), surelProduct, {}, environment));
            auto wizard = makeWizard();
            ScriptedPrompts answers;
            answers.answerYes = c.answerYes;
            answers.dialogAnswers.push_back (pickPort (unit->getPortName()));

            press (*wizard, 0);

            // The unit in upgrade mode also keeps the chooser from preselecting.
            EXPECT_EQ (answers.messages(), juce::StringArray (notFound));
            ASSERT_EQ (answers.questions.size(), 1u);
            EXPECT_EQ (answers.questions[0].title, "Firmware Upgrade");
            EXPECT_EQ (answers.questions[0].message, "It looks like some of your units are already in firmware upgrade mode. \n Do you want to let them leave firmware upgrade mode?");
            EXPECT_EQ (wizard->getCurrentStep(), -1);
            // Waits instead of comparing at once, as a released unit may need a moment to come
            // back.
            EXPECT_TRUE (stuck->waitForState (c.after, waitMs));

            // A unit this wizard did not put into upgrade mode stays as it is when the wizard goes.
            wizard.reset();
            EXPECT_EQ (stuck->getOperatingState(), c.after);
            // After the No case the unit is still in upgrade mode. Releasing it lets the next case
            // start from a normal unit.
            ASSERT_TRUE (releaseAllUnits (false, environment));
        }
    }

    TEST_F (Wizard, TheConnectChooserRefusesAPortInUpgradeMode)
    {
        auto unit = makeUnit (UnitModel::vantor);
        ASSERT_TRUE (enterUpgradeMode (unit->getPortName(), vantorProduct, {}, environment));
        auto wizard = makeWizard();
        // Starts as false so that the test also fails if the chooser never opens and the answer is
        // never used.
        bool refused = false;
        prompts.dialogAnswers.push_back (pickPort (upgradeDisplayName, &refused));

        press (*wizard, 0);

        EXPECT_TRUE (refused);
        EXPECT_TRUE (prompts.questions.empty());
        EXPECT_EQ (enabledButtons (*wizard), onlyConnect);
    }

    TEST_F (Wizard, AnUnknownDeviceIsNamedInTheMessage)
    {
        // An output without a matching input, with a name that belongs to no known product. It can
        // be chosen, but the wizard cannot go on with it.
        auto output = bus.createOutput ("USB Keyboard", {});
        auto wizard = makeWizard();
        prompts.dialogAnswers.push_back (pickPort ("USB Keyboard"));

        press (*wizard, 0);

        EXPECT_EQ (prompts.messages(), juce::StringArray (notFound, "\"USB Keyboard\"\nThis device may be not able to be upgraded by this software."));
        EXPECT_EQ (wizard->getCurrentStep(), -1);
    }

    // The whole path with nothing skipped: each press must leave the wizard one step further and
    // the unit in the matching state. The last one starts over at -1 with the device name cleared.
    TEST_F (Wizard, UpgradesAUnitStepByStepFromALocalFile)
    {
        auto unit = makeUnit (UnitModel::vantor);
        auto wizard = makeWizard();
        const auto firmware = writeFirmware ("Vantor_V2.1.bin", 1300);
        // One standing answer serves both choosers, the one at Connect and the one at Activate.
        prompts.otherDialogs = pickPort();
        prompts.fileToChoose = firmware;
        juce::StringArray reports;
        // Guards reports, which the unit's reporter fills while the wizard works and the test
        // reads at the end.
        std::mutex reportLock;
        unit->setReporter ([&] (const juce::String& report)
                           {
                           const std::lock_guard<std::mutex> guard (reportLock);
                           reports.add (report); });

        press (*wizard, 0);
        EXPECT_EQ (wizard->getCurrentStep(), 0);
        EXPECT_EQ (wizard->getDeviceName(), "Orbiq Vantor");

        press (*wizard, 1);
        EXPECT_EQ (wizard->getCurrentStep(), 1);
        EXPECT_EQ (unit->getOperatingState(), OperatingState::firmwareUpgrade);

        press (*wizard, 2);
        EXPECT_EQ (wizard->getCurrentStep(), 2);
        EXPECT_EQ (wizard->getUpgradePortName(), upgradePortText);
        // Differs from a bare setStep (2), which leaves Connect enabled: after a real Activate,
        // Connect is off. Once the file is loaded, Enter is off as well.
        EXPECT_EQ (enabledButtons (*wizard), Buttons ({ false, true, true, true, false }));

        press (*wizard, 3);
        EXPECT_EQ (wizard->getCurrentStep(), 3);
        // The engine reports the size of the file, 1300. The padding to whole blocks shows up only
        // in what the unit receives.
        EXPECT_EQ (wizard->getFlashEngine()->getImageSize(), 1300);
        EXPECT_EQ (enabledButtons (*wizard), Buttons ({ false, false, true, true, true }));

        press (*wizard, 4);
        EXPECT_EQ (prompts.messages(), juce::StringArray ("Your firmware has been upgraded!"));
        EXPECT_EQ (prompts.boxes[0].title, "Firmware Upgrade Success");
        EXPECT_EQ (wizard->getCurrentStep(), -1);
        EXPECT_EQ (wizard->getDeviceName(), "");
        EXPECT_EQ (wizard->getStatusLabel().getText(), "Firmware Upgrade");
        // The report checked below is about leaving upgrade mode, so the test first waits until
        // the unit is back to normal.
        ASSERT_TRUE (unit->waitForState (OperatingState::normal, waitMs));

        // 1300 bytes need three blocks of 512, as two hold only 1024. The unit therefore receives
        // 1536 bytes, the last 236 of them zeros, and its hash covers the padding too.
        juce::MemoryBlock expected;
        firmware.loadFileAsData (expected);
        expected.setSize (1536, true); // whole blocks, the last one padded with zeros
        EXPECT_EQ (bytesOf (unit->getReceivedImage()), bytesOf (expected));

        // What the unit tells whoever watches it (the window tests read it from its output).
        const std::lock_guard<std::mutex> guard (reportLock);
        EXPECT_TRUE (reports.contains ("Orbiq Vantor leaves firmware-upgrade mode holding 1536 image bytes, SHA-256 " + juce::SHA256 (expected).toHexString()))
            << reports.joinIntoString ("\n");
    }

    // A flash asks before it stops, stops between two packets, and a failed or stopped flash can go
    // again at once while the unit waits in firmware-upgrade mode.
    TEST_F (Wizard, AFlashAsksBeforeStoppingAndOffersRetry)
    {
        using Step = UpgradeFault::Step;
        using Kind = UpgradeFault::Kind;
        const juce::String retryText = "\n\nThe unit is in firmware-upgrade mode: do not unplug it; press Retry.";
        const juce::String stopQuestion = "Stop the upgrade? The unit will stay in firmware-upgrade mode until an upgrade finishes.";

        const struct
        {
            const char* name;
            // escape presses Escape during the flash, and continueFlash is the answer to the stop
            // question that follows. The retry field below answers the question asked after a
            // stopped or failed flash.
            bool escape, continueFlash;
            std::vector<UpgradeFault> faults;
            bool retry;
            juce::StringArray questions;
        } cases[] = {
            { "Escape, then Continue", true, true, {}, false, { stopQuestion } },
            { "Escape, then Stop, then Retry", true, false, {}, true, { stopQuestion, "The upgrade was stopped between two packets." + retryText } },
            { "a refused block, then Retry", false, true, { { Step::block, Kind::errorReply, 1, 0, true } }, true, { "The unit refused block 2 of 3: its checksum did not match." + retryText } },
            { "a silent block, then Cancel", false, true, { { Step::block, Kind::silence, 1, 0, true } }, false, { "The unit did not confirm block 2 of 3." + retryText } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            auto unit = makeUnit (UnitModel::vantor, c.faults);
            auto wizard = makeWizard();
            ScriptedPrompts answers;
            answers.otherDialogs = pickPort();
            answers.fileToChoose = writeFirmware ("vantor_2.bin", 1300);
            answers.continueWhileWorking = c.continueFlash;
            answers.answersInTurn = { c.retry };

            // Runs Connect, Enter, Activate and Load File, leaving the wizard ready for Upgrade.
            for (int step = 0; step < 4; ++step)
                press (*wizard, step);

            ASSERT_EQ (wizard->getCurrentStep(), 3);

            // Has to be arranged before the press, because the flash runs within it. The condition
            // tells the helper when the stop question has been answered.
            if (c.escape)
                escapeAfter (*wizard, 1, [&answers]
                             { return answers.answeredWhileWorking > 0; });

            press (*wizard, 4);

            juce::StringArray questions;

            for (const auto& question : answers.questions)
                questions.add (question.message);

            EXPECT_EQ (questions, c.questions);
            // Without faults the flash ends well, either because it continues or because it is
            // retried. With a fault, continueFlash is true in both cases, so the result depends on
            // retry: true == true succeeds, while true == false is the silent block that was
            // cancelled.
            const auto succeeded = c.continueFlash == c.retry || c.faults.empty();

            if (succeeded)
            {
                EXPECT_EQ (answers.messages(), juce::StringArray ("Your firmware has been upgraded!"));
                // A retry must send the image from its start: the unit ends up with one full image
                // of 1536 bytes, not with the blocks of both attempts added together.
                EXPECT_EQ (unit->getReceivedImage().getSize(), 1536u);
                EXPECT_TRUE (unit->waitForState (OperatingState::normal, waitMs));
                EXPECT_EQ (wizard->getCurrentStep(), -1);
            }
            else
            {
                // Cancel leaves the unit waiting and the Upgrade button ready; closing releases it.
                EXPECT_EQ (wizard->getCurrentStep(), 3);
                EXPECT_EQ (enabledButtons (*wizard), Buttons ({ false, false, true, true, true }));
                EXPECT_EQ (wizard->getStatusLabel().getText(), "The unit is in firmware-upgrade mode: press Upgrade to try again.");
                EXPECT_EQ (unit->getOperatingState(), OperatingState::firmwareUpgrade);

                // Puts the wizard in a dialog, so that there is a window to close.
                TitleWatch watch (*wizard);
                wizard->userTriedToCloseWindow();
                // Closing first releases the unit, which takes time, so the work has to finish
                // before the state is checked.
                settle (*wizard);
                EXPECT_TRUE (unit->waitForState (OperatingState::normal, waitMs));
            }

            forget (*unit);
        }
    }

    // A quit request of the system during a flash asks about stopping it instead of quitting; at other
    // times it is left to the editor.
    TEST_F (Wizard, TheSystemsQuitRequestDuringAFlashAsksFirst)
    {
        auto unit = makeUnit (UnitModel::vantor);
        auto wizard = makeWizard();
        prompts.otherDialogs = pickPort();
        prompts.fileToChoose = writeFirmware ("vantor_2.bin", 1300);

        for (int step = 0; step < 4; ++step)
            press (*wizard, step);

        // With no flash running the function must return false and ask nothing, which leaves the
        // quit request to the caller. The count of one question below would show a stray one.
        EXPECT_FALSE (askToStopRunningFlash()) << "no flash runs";

        bool askedDuringFlash = false;
        // Set up before the press because the request has to arrive in the middle of the flash.
        // The second function reports when the question has been answered.
        duringWork (
            1, [&askedDuringFlash]
            { askedDuringFlash = askToStopRunningFlash(); },
            [this]
            { return prompts.answeredWhileWorking > 0; });
        press (*wizard, 4);

        EXPECT_TRUE (askedDuringFlash);
        ASSERT_EQ (prompts.questions.size(), 1u);
        EXPECT_EQ (prompts.questions[0].message, "Stop the upgrade? The unit will stay in firmware-upgrade mode until an upgrade finishes.");
        EXPECT_EQ (prompts.messages(), juce::StringArray ("Your firmware has been upgraded!")) << "Continue, the default, lets it finish";
        // The finished flash must no longer be registered, or a later quit request would be held
        // back for nothing.
        EXPECT_FALSE (askToStopRunningFlash());
        forget (*unit);
    }

    // Escape ends the wait for a unit's port (Connect) and for upgrade mode (Enter) at once.
    TEST_F (Wizard, EscapeEndsTheWaitsForTheUnit)
    {
        // Declared outside the table because the second case creates it and it must outlive that
        // call. The order of the cases matters: Connect has to run first, while no unit is
        // attached.
        std::unique_ptr<SimulatedUnit> slowUnit;

        const struct
        {
            const char* name;
            int step;
            std::function<void (FirmwareUpgradeComponent&)> arrange;
            int stepAfter;
        } cases[] = {
            { "Connect without a unit's input", 0, [] (FirmwareUpgradeComponent&) {}, -1 },
            { "Enter with a unit that does not switch", 1, [&] (FirmwareUpgradeComponent& wizard)
              {
                  slowUnit = makeUnit (UnitModel::vantor);
                  // Far longer than the test allows, so Enter can end in time only through Escape.
                  slowUnit->setPortSwitchDelay (100000);
                  prompts.dialogAnswers.push_back (pickPort (slowUnit->getPortName()));
                  press (wizard, 0);
              },
              0 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            auto wizard = makeWizard();
            c.arrange (*wizard);

            // Taken after arrange, so the Connect that prepares the second case is not counted in
            // the measured time.
            const auto start = clock.now();
            escapeAfter (*wizard, 1500);
            press (*wizard, c.step);

            // Escape comes at 1500 and the wait must end before 3000. Left alone, Connect's checks
            // would take at least 15000.
            EXPECT_LT (clock.now() - start, 3000);
            EXPECT_EQ (wizard->getCurrentStep(), c.stepAfter);
            EXPECT_TRUE (upgraderState().cancelRequested);
            // The cancel request is process-wide and stays set after the wait, so it is cleared
            // before the next case.
            resetUpgraderState();
        }
    }

    // A failed Activate shows at most one message and leaves the wizard at step 1, where Activate
    // can be pressed again. The cases build on each other: the third destroys the unit, and the
    // fourth relies on it being gone so that just an output carries the upgrade name.
    TEST_F (Wizard, ActivateFailures)
    {
        auto unit = makeUnit (UnitModel::vantor);
        auto other = makeUnit (UnitModel::vantor);
        // Lives outside the table so that the port created in the last case still exists while
        // Activate tries to open it.
        auto outputOnly = std::unique_ptr<VirtualMidiOutput>();

        const struct
        {
            const char* name;
            // A function and not a finished answer, because calling it may change the ports. That
            // must happen in its own case, not when the table is built.
            std::function<ScriptedPrompts::DialogAnswer()> answer;
            juce::String message;
        } cases[] = {
            { "a normal unit port: OK does nothing, then Cancel", [&]
              { return pickPort (other->getPortName()); },
              {} },
            { "the chooser cancelled", []
              { return ScriptedPrompts::DialogAnswer ([] (juce::Component&)
                                                      { return 0; }); },
              {} },
            { "the upgrade port vanishes after OK",
              [&]
              {
                  return ScriptedPrompts::DialogAnswer ([&] (juce::Component& content)
                                                        {
                                                        // The choice is made while the port still exists,
                                                        // and the unit goes away afterwards. The other way
                                                        // round there would be nothing to choose.
                                                        const auto result = pickPort() (content);
                                                        forget (*unit);
                                                        unit.reset();
                                                        return result; });
              },
              "Please select the unit \"Corvane firmware upgrade\"" },
            { "only an output named for upgrade mode",
              [&]
              {
                  outputOnly = bus.createOutput (upgradePortText, {});
                  return pickPort();
              },
              "Could not open the selected MIDI input device: Corvane firmware upgrade" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);

            // The wizards did not put the unit into upgrade mode, so they leave it there.
            if (unit != nullptr && unit->getOperatingState() != OperatingState::firmwareUpgrade)
            {
                // Reached in the first case, where the unit is still normal. Later cases find it
                // in upgrade mode already, or destroyed.
                ASSERT_TRUE (enterUpgradeMode (unit->getPortName(), vantorProduct, {}, environment));
            }

            auto wizard = makeWizard();
            ScriptedPrompts answers;
            // Skips Connect and Enter, so the wizard records no port as put into upgrade mode by
            // itself.
            wizard->setStep (1);
            answers.dialogAnswers.push_back (c.answer());

            press (*wizard, 2);

            EXPECT_EQ (answers.messages().joinIntoString ("|"), c.message);
            EXPECT_EQ (wizard->getCurrentStep(), 1);
            EXPECT_EQ (enabledButtons (*wizard), Buttons ({ true, true, true, false, false }));
        }
    }

    TEST_F (Wizard, LoadFileRefusesAnotherProductsFirmware)
    {
        auto wizard = makeWizard();
        wizard->setStep (2);

        // The size is acceptable, so the refusal comes from the name, which belongs to another
        // product than the wizard's.
        prompts.fileToChoose = writeFirmware ("surel_v1.bin", 1024);
        press (*wizard, 3);
        EXPECT_EQ (prompts.messages(), juce::StringArray ("Not the matching firmware!"));
        EXPECT_EQ (prompts.boxes[0].title, "Load File");
        EXPECT_EQ (wizard->getCurrentStep(), 2);

        // An empty file stands for a cancelled chooser. The box count stays at 1, the one from the
        // refusal above.
        prompts.fileToChoose = juce::File();
        press (*wizard, 3);
        EXPECT_EQ (prompts.boxes.size(), 1u) << "a cancelled chooser says nothing";
        EXPECT_EQ (wizard->getCurrentStep(), 2);
        EXPECT_EQ (wizard->getFlashEngine()->getImageSize(), 0);
    }

    // An upgrade that cannot start ends at -1, unlike a flash that fails with the unit waiting,
    // which stays at step 3 for another try. With setStep alone no port was ever opened, so there
    // is nothing to retry on.
    TEST_F (Wizard, AnUpgradeThatFailsShowsTheError)
    {
        auto wizard = makeWizard();
        wizard->setStep (3);

        press (*wizard, 4); // no ports open

        ASSERT_EQ (prompts.boxes.size(), 1u);
        EXPECT_EQ (prompts.boxes[0].title, "Firmware Upgrade Error");
        EXPECT_EQ (prompts.boxes[0].message, "No MIDI input device is open: choose the unit's firmware-upgrade port at Activate.");
        EXPECT_EQ (wizard->getCurrentStep(), -1);
    }

    TEST_F (Wizard, MSwitchesToTheLocalFileUntilTheNextConnect)
    {
        auto unit = makeUnit (UnitModel::vantor);
        auto wizard = makeWizard (vantorProduct, true);
        wizard->setStep (2);

        pressKey (*wizard, 'M');
        EXPECT_EQ (wizard->getWindowTitle(), "Firmware Upgrade [M]");

        press (*wizard, 3);
        // The local file chooser opens although the wizard was made for server mode, and the
        // button keeps its server text. Pressing Connect then ends the switch.
        EXPECT_EQ (prompts.fileChooserOpenings, 1);
        EXPECT_EQ (wizard->getStepButton (3).getButtonText(), "Select Version");

        prompts.dialogAnswers.push_back (pickPort());
        press (*wizard, 0);
        EXPECT_TRUE (wizard->isServerMode());
    }

    // T adds a dot, M adds "[M]" and S adds the repeat counter; pressing T or M a second time
    // takes its mark away. The marks also affect each other: T then M gives two dots, and T after
    // S replaces the counter.
    TEST_F (Wizard, DeveloperKeysSetTheTitle)
    {
        const struct
        {
            std::vector<int> keys;
            juce::String title;
        } cases[] = {
            { { 'T' }, "Firmware Upgrade." },
            { { 'T', 'T' }, "Firmware Upgrade" },
            { { 'M' }, "Firmware Upgrade [M]" },
            { { 'M', 'M' }, "Firmware Upgrade" },
            { { 'T', 'M' }, "Firmware Upgrade.. [M]" },
            { { 'S', 'M' }, "Firmware Upgrade[0/20] [M]" },
            { { 'S', 'T' }, "Firmware Upgrade." },
        };

        for (const auto& c : cases)
        {
            // Must come before the wizard is made, since the keys of the case before have changed
            // the shared state.
            resetUpgraderState();
            auto wizard = makeWizard (vantorProduct, true);

            for (auto key : c.keys)
                pressKey (*wizard, key);

            EXPECT_EQ (wizard->getWindowTitle(), c.title);
        }
    }

    TEST_F (Wizard, DeveloperKeysSwitchTheProcessWideModes)
    {
        auto wizard = makeWizard();
        // A reference to the live state, so each check below sees what the key just before it did.
        const auto& state = upgraderState();

        pressKey (*wizard, 'O');
        EXPECT_FALSE (state.acceptAnyProduct);
        pressKey (*wizard, 'A');
        EXPECT_TRUE (state.autoMode);
        // Escape raises the cancel request. S has to clear it when it starts repeating, or the
        // repeat would begin already cancelled. A second Escape then ends the repeat mode.
        pressKey (*wizard, juce::KeyPress::escapeKey);
        EXPECT_TRUE (state.cancelRequested);
        pressKey (*wizard, 'S');
        EXPECT_TRUE (state.repeatMode);
        EXPECT_FALSE (state.cancelRequested);
        pressKey (*wizard, juce::KeyPress::escapeKey);
        EXPECT_FALSE (state.repeatMode);

        pressKey (*wizard, juce::KeyPress::F1Key);
        ASSERT_EQ (prompts.boxes.size(), 1u);
        EXPECT_EQ (prompts.boxes[0].title, "\n\nCorvane Firmware Upgrader\n\nV1.57  Build A8");
        EXPECT_EQ (prompts.boxes[0].icon, juce::MessageBoxIconType::NoIcon);

        // A new wizard starts some of them afresh; auto mode stays.
        wizard = makeWizard();
        // The new wizard is built before the assignment destroys the old one, so these values must
        // hold after both have happened.
        EXPECT_TRUE (state.acceptAnyProduct);
        EXPECT_TRUE (state.autoMode);
        EXPECT_FALSE (state.cancelRequested);
    }

    // Either condition alone is enough to refuse, so closing is allowed in just one of the four
    // combinations.
    TEST_F (Wizard, ClosingIsRefusedWhileBusyOrInAutoMode)
    {
        auto wizard = makeWizard();
        const struct
        {
            bool busy, autoMode, allowed;
        } cases[] = { { false, false, true }, { true, false, false }, { false, true, false }, { true, true, false } };

        for (const auto& c : cases)
        {
            wizard->setBusy (c.busy);
            upgraderState().autoMode = c.autoMode;
            EXPECT_EQ (wizard->isClosingAllowed(), c.allowed);
        }
    }

    // In auto and repeat mode one press of Connect runs all the steps twenty times, without a
    // message box, and the counter returns to 0 afterwards.
    TEST_F (Wizard, AutoRepeatUpgradesTwentyTimesThenResetsTheCounter)
    {
        auto unit = makeUnit (UnitModel::vantor);
        auto wizard = makeWizard();
        // 512 bytes is the smallest image accepted and fills one block, which keeps twenty flashes
        // short.
        prompts.fileToChoose = writeFirmware ("vantor_2.bin", 512);

        juce::StringArray titlesAtConnect;
        // Answers both choosers of a run and notes the title at each, so every run adds two
        // entries.
        prompts.otherDialogs = [&] (juce::Component& content)
        {
            titlesAtConnect.add (wizard->getWindowTitle());
            return pickPort() (content);
        };

        pressKey (*wizard, 'A');
        pressKey (*wizard, 'S');
        press (*wizard, 0);

        EXPECT_EQ (upgraderState().repeatCounter, 0);
        EXPECT_TRUE (prompts.boxes.empty()) << prompts.messages().joinIntoString ("|");
        ASSERT_EQ (titlesAtConnect.size(), 40) << "the Connect and Activate choosers of twenty runs";
        // Entry 2 * n is the Connect chooser of run n, counted from 0, and the entry after it is
        // its Activate chooser. Entry 2 therefore shows [1/20], and entry 39 is the Activate of
        // the last run, where the title also names the connected unit.
        EXPECT_EQ (titlesAtConnect[0], "Firmware Upgrade[0/20]");
        EXPECT_EQ (titlesAtConnect[2], "Firmware Upgrade[1/20]");
        EXPECT_EQ (titlesAtConnect[39], "Firmware Upgrade[19/20]: Vantor");
        ASSERT_TRUE (unit->waitForState (OperatingState::normal, waitMs));
    }
} // namespace test

namespace test
{
    // A "firmware file" may be anything with a fitting name; only a regular file of a size that can be
    // flashed is loaded, and it is read without waiting for a writer or filling the memory.
    TEST_F (Wizard, LoadFileRefusesWhatIsNoImageAndSaysWhy)
    {
        // All the names here begin with the wizard's own product, so they pass the name check and
        // the refusal has to come from what the file is.
        const auto dir = folder.getFile().getChildFile ("vantor_dir.bin");
        ASSERT_TRUE (dir.createDirectory());
#if ! JUCE_WINDOWS
        // Windows has neither named pipes in folders nor /dev/zero; its devices are refused by the
        // same file reading, tested with the command-line flash.
        const auto pipe = folder.getFile().getChildFile ("vantor_pipe.bin");
        // No writer ever opens this pipe, so a plain blocking open for reading would hang the test
        // instead of failing it.
        ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
        const auto zero = folder.getFile().getChildFile ("vantor_zero.bin");
        // The link gives the device a fitting name. It never runs out of data, so reading it to
        // the end would fill the memory.
        ASSERT_EQ (::symlink ("/dev/zero", zero.getFullPathName().toRawUTF8()), 0);
#endif

        const std::pair<juce::File, juce::String> cases[] = {
            { dir, "vantor_dir.bin is a folder" },
            { writeFirmware ("vantor_small.bin", 100), "vantor_small.bin has 100 bytes; an image has at least 512 and fewer than 2097152" },
#if ! JUCE_WINDOWS
            { pipe, "vantor_pipe.bin is not a regular file" },
            { zero, "vantor_zero.bin is not a regular file" },
#endif
        };

        for (const auto& [file, reason] : cases)
        {
            SCOPED_TRACE (file.getFileName());
            auto wizard = makeWizard();
            ScriptedPrompts answers;
            answers.fileToChoose = file;
            // Load File is the next step after 2, so the test needs no unit. A refusal must leave
            // both the step and the empty image as they are.
            wizard->setStep (2);

            press (*wizard, 3);

            EXPECT_EQ (answers.messages(), juce::StringArray ("Firmware exception!\n" + reason));
            ASSERT_EQ (answers.boxes.size(), 1u);
            EXPECT_EQ (answers.boxes[0].title, "Load File");
            EXPECT_EQ (wizard->getCurrentStep(), 2);
            EXPECT_EQ (wizard->getFlashEngine()->getImageSize(), 0);
        }
    }

    // The product can change with a second Connect; the file must fit the unit connected now.
    TEST_F (Wizard, LoadFileChecksTheProductConnectedNow)
    {
        auto wizard = makeWizard (vantorProduct);
        wizard->setProduct (vantorProduct);
        wizard->setStep (2);
        press (*wizard, 3); // the chooser is cancelled; the handler now exists

        // Changes the product after the handler was made for the first one. If the handler kept
        // its own copy, the file chosen next would be refused as not matching.
        wizard->setProduct (surelProduct);
        wizard->setStep (2);
        prompts.fileToChoose = writeFirmware ("surel_v1.bin", 1024);
        press (*wizard, 3);

        EXPECT_TRUE (prompts.boxes.empty()) << prompts.messages().joinIntoString ("|");
        EXPECT_EQ (wizard->getCurrentStep(), 3);
        EXPECT_EQ (wizard->getFlashEngine()->getImageSize(), 1024);
        EXPECT_EQ (wizard->getCurrentProduct(), surelProduct);

        // The reverse check: a file for the first product, which fitted before, must now be
        // refused.
        prompts.fileToChoose = writeFirmware ("vantor_v1.bin", 1024);
        wizard->setStep (2);
        press (*wizard, 3);
        EXPECT_EQ (prompts.messages(), juce::StringArray ("Not the matching firmware!"));
    }

    // Closing resets the unit this wizard put into upgrade mode, not one another program put there, and
    // no step starts while it does.
    TEST_F (Wizard, ClosingReleasesOnlyTheUnitThisWizardPutInUpgradeMode)
    {
        auto ours = makeUnit (UnitModel::vantor);
        auto theirs = makeUnit (UnitModel::surel);
        auto wizard = makeWizard();
        ScriptedPrompts answers;
        answers.dialogAnswers.push_back (pickPort (ours->getPortName()));
        press (*wizard, 0);

        // Done after Connect on purpose: a unit already in upgrade mode would make Connect offer
        // to release it and stay at step -1.
        ASSERT_TRUE (enterUpgradeMode (theirs->getPortName(), surelProduct, {}, environment));
        press (*wizard, 1);
        ASSERT_EQ (ours->getOperatingState(), OperatingState::firmwareUpgrade);
        // The list from which closing works: it holds the port of one unit, although two are in
        // upgrade mode now.
        ASSERT_EQ (wizard->getPortsPutInUpgradeMode().size(), 1);

        TitleWatch watch (*wizard); // holds the wizard in a dialog, which it closes
        wizard->userTriedToCloseWindow();
        // The release has started but is not finished, which is the moment when a click must have
        // no effect.
        ASSERT_TRUE (wizard->isWorking());

        // Calls the click handler directly, so the clicks arrive while the release is still
        // running and even where a button is disabled.
        for (int step = 0; step < FirmwareUpgradeComponent::stepCount; ++step)
            wizard->buttonClicked (&wizard->getStepButton (step));

        settle (*wizard);

        EXPECT_EQ (ours->getOperatingState(), OperatingState::normal);
        EXPECT_EQ (theirs->getOperatingState(), OperatingState::firmwareUpgrade);
        EXPECT_TRUE (wizard->getPortsPutInUpgradeMode().isEmpty());
        // The dialog may close a little after the work has ended, so messages are dispatched until
        // its result, 0, has arrived.
        EXPECT_TRUE (dispatchUntil ([&watch]
                                    { return *watch.closedWith == 0; }));
        EXPECT_EQ (answers.dialogTitles.size(), 1) << "only Connect's chooser: no step started while closing";
        // The other unit was rightly left in upgrade mode, so the test releases it itself.
        ASSERT_TRUE (releaseAllUnits (false, environment));
    }
} // namespace test

} // namespace keyloom
