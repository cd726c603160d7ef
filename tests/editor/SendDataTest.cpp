/*
 * Compares what the editor's Send button puts on a MIDI port with what the command line exports
 * for the same mode or mapping file, and checks the warnings, the question before a mismatched
 * send and the locked view while a send runs. One path goes from the model through the view and
 * the port to a recorder, the other through a file that is read back; both end as a memory block.
 * A receiving port has to exist before the model is given its name. Alerts, questions and answers
 * collect in the fixture, so tests clear them where they count from nothing.
 */
#include "EditorTestSupport.h"

#include "../cli/CliRunner.h"
#include "MappingTransfer.h"
#include "MidiRecorder.h"
#include "ProductCatalogue.h"
#include "SimulatedUnit.h"

namespace keyloom
{

// Send Data must hand the port exactly the bytes `keyloom-cli export` writes for the same state.
class SendData : public EditorTest
{
protected:
    // Opens a recording port, points the model at it, clicks Send and joins the raw messages into
    // one block in the order the recorder lists them. The recorder lives only for this call, so
    // the bytes are copied out first. A failed check is noted but does not end the function, and
    // the bytes that did come are still returned.
    juce::MemoryBlock sendThroughTheView()
    {
        MidiRecorder recorder (VirtualMidiBus::getInstance(), "Keyloom editor test recorder");
        model->setDeviceName (recorder.getPortName());
        alerts.clear();

        clickSend();

        EXPECT_EQ (alerts, juce::StringArray ("Send Mapping: Done!"));
        // Only alerts was cleared above, so alertIcons can still hold icons of earlier alerts; the
        // last one belongs to this send.
        EXPECT_EQ (alertIcons.back(), juce::MessageBoxIconType::InfoIcon);
        // The full count is awaited before the messages are read; reading earlier could join only
        // a part of the transfer.
        EXPECT_TRUE (recorder.waitForMessages ((size_t) transferMessageCount, 10000));

        juce::MemoryBlock bytes;

        for (const auto& message : recorder.getMessages())
            bytes.append (message.getRawData(), (size_t) message.getRawDataSize());

        return bytes;
    }

    // Runs the export command with the given source options and reads back what it wrote: for
    // --mode logic the arguments become export, --output, the path, --mode, logic. Every call
    // writes to the same export.bin, so the bytes are loaded before another call can replace them.
    juce::MemoryBlock exported (const juce::StringArray& source)
    {
        auto output = settingsFile.folder.getChildFile ("export.bin");
        auto arguments = juce::StringArray { "export", "--output", output.getFullPathName() };
        arguments.addArray (source);

        const auto run = runCli (arguments);
        EXPECT_EQ (run.exitCode, 0) << run.err;

        juce::MemoryBlock bytes;
        output.loadFileAsData (bytes);
        return bytes;
    }
};

TEST_F (SendData, SendsWhatTheCommandLineExportsAfterAModeChange)
{
    const struct
    {
        ControlMode mode;
        const char* name;
    } cases[] = {
        { ControlMode::Logic, "logic" },
        { ControlMode::ProTools, "pro-tools" },
        { ControlMode::UserMcp, "usrdef-mcp" },
        { ControlMode::UserHui, "usrdef-hui" },
        { ControlMode::Mackie, "mackie" },
    };

    // The modes run on one view without a reset, so each pass changes from the mode before it;
    // Mackie comes last and is reached from UserHui.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        chooseMode (c.mode);
        auto sent = sendThroughTheView();
        // The size is checked apart because two blocks that are equally short, or both empty,
        // would pass the comparison below.
        EXPECT_EQ (sent.getSize(), 1782u);
        EXPECT_TRUE (sent == exported ({ "--mode", c.name }));
    }
}

TEST_F (SendData, SendsWhatTheCommandLineExportsAfterAFileLoad)
{
    // A model apart from the view's writes the files, so these edits can reach the view only
    // through the load.
    auto author = OrbiqPlus::createDetached();

    for (auto mode : { ControlMode::UserMcp, ControlMode::UserHui })
    {
        SCOPED_TRACE (toText (mode));
        author->setCurrentMode (mode);
        author->refreshProtocol();
        ASSERT_TRUE (author->setChannel (author->getControl (3), 9).wasOk());
        ASSERT_TRUE (author->setValue1 (author->getControl (4), 12).wasOk());
        ASSERT_TRUE (author->setValue (author->getControl (66), 30).wasOk());
        auto file = settingsFile.folder.getChildFile (toText (mode) + ".keyloom");
        ASSERT_TRUE (author->saveMapping (file).wasOk());

        // In the second pass alerts still holds the "Done!" of the first send, which would fail
        // the check after the load.
        alerts.clear();
        view->loadMappingFile (file);
        ASSERT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
        EXPECT_TRUE (sendThroughTheView() == exported ({ "--mapping", file.getFullPathName() }));
    }
}

TEST_F (SendData, TellsWhyNothingWasSent)
{
    // Nothing is cleared in this test, so alerts grows by one with each failure: no device is
    // entry 0, an unknown device entry 1 and a missing file entry 2.
    clickSend();
    EXPECT_EQ (alerts, juce::StringArray ("Send Mapping: No device selected\nClick Connect and choose the unit."));

    model->setDeviceName ("Orbiq Nowhere");
    clickSend();
    EXPECT_EQ (alerts[1], "Send Mapping: Orbiq Nowhere: device does not exist\nCheck the USB cable, then click Connect and choose the unit.");

    view->loadMappingFile (settingsFile.folder.getChildFile ("missing.keyloom"));
    EXPECT_EQ (alerts[2], "Load Mapping: Could not load mapping data\nmissing.keyloom does not exist");
    EXPECT_EQ (model->getCurrentMode(), ControlMode::Mackie);

    for (auto icon : alertIcons)
        EXPECT_EQ (icon, juce::MessageBoxIconType::WarningIcon);
}

// The connected port's name tells which unit it is: a mapping laid out for the other one is sent
// only when the user says so, and then as the layout shown names it.
TEST_F (SendData, AsksBeforeSendingTheLayoutOfTheOtherUnit)
{
    const struct
    {
        UnitModel unit;
        bool extenderShown;
        const char* question; // none when the unit is the one shown
    } cases[] = {
        { UnitModel::surel, false, "Send Mapping: The connected unit is a Surel, but the Vantor layout is shown. Send the Vantor mapping anyway? [Send|Cancel; default Cancel]" },
        { UnitModel::vantor, true, "Send Mapping: The connected unit is a Vantor, but the Surel layout is shown. Send the Surel mapping anyway? [Send|Cancel; default Cancel]" },
        { UnitModel::surel, true, nullptr },
        { UnitModel::vantor, false, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.extenderShown ? "Surel" : "Vantor") + " layout shown");
        // The unit lives for one pass only, so the device name is taken anew from its port each
        // time.
        SimulatedUnit unit (c.unit);
        model->setDeviceName (unit.getPortName());
        view->showExtender (c.extenderShown);
        questions.clear();
        alerts.clear();

        if (c.question != nullptr)
        {
            // The answer has to be in place before the click that asks for it. Cancel goes first
            // and must send nothing; Send is then added for the click below, which asks once more,
            // hence two questions in all.
            answers.add ("Cancel");
            clickSend();
            EXPECT_EQ (questions, juce::StringArray (c.question));
            EXPECT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
            // Silence can only be shown by waiting, so a short wait has to run out without a
            // message.
            EXPECT_FALSE (unit.waitForMessages (1, 200)) << "sent although cancelled";
            answers.add ("Send");
        }

        clickSend();
        EXPECT_EQ (questions.size(), c.question != nullptr ? 2 : 0);
        EXPECT_EQ (alerts, juce::StringArray ("Send Mapping: Done!"));
        const auto received = unit.waitForMapping (0, 10000);
        ASSERT_TRUE (received.has_value());
        // The product follows the layout and not the unit: in the first case a Surel unit receives
        // a mapping marked vantorProduct.
        EXPECT_EQ (received->product, c.extenderShown ? surelProduct : vantorProduct);
    }
}

// The mapping goes out while the window keeps running: the view takes no edits until the outcome
// is shown, and a quit asked for meanwhile waits for the whole mapping to go out.
TEST_F (SendData, TheViewTakesNoEditsWhileTheMappingGoesOutAndAQuitWaitsForIt)
{
    MidiRecorder recorder (VirtualMidiBus::getInstance(), "Keyloom editor test recorder");
    model->setDeviceName (recorder.getPortName());
    clickControl (30);
    pick (view->getChannelBox(), "9");
    ASSERT_TRUE (model->hasUnkeptEdits());
    // Copies of a ValueTree share their data, so a plain one would change along with the model and
    // the comparisons below could never fail.
    const auto mapping = model->getCurrentMap().createCopy();

    // After clickSend the other tests read the outcome at once; this plain click returns while the
    // transfer is still under way, which the checks below need.
    click (view->getSendButton());
    ASSERT_TRUE (view->isSending()) << "the transfer's outcome cannot be shown before the click has returned";

    for (auto* button : { &view->getSendButton(), &view->getConnectButton(), &view->getUpgradeButton() })
        EXPECT_FALSE (button->isEnabled()) << button->getButtonText() << " enabled while sending";

    pick (view->getChannelBox(), "10");
    EXPECT_EQ (selectedText (view->getChannelBox()), "9") << "an edit while sending was taken";
    EXPECT_TRUE (model->getCurrentMap().isEquivalentTo (mapping));
    view->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_TRUE (model->getCurrentMap().isEquivalentTo (mapping)) << "an undo while sending was taken";

    int quits = 0;
    // The callback counts instead of quitting. It runs later, from the dispatch below, so the
    // counter it refers to has to outlive that.
    view->askToQuit ([&quits]
                     { ++quits; });
    EXPECT_EQ (quits, 0) << "quit before the mapping had gone out";

    ASSERT_TRUE (dispatchUntil ([this]
                                { return ! view->isSending(); }));
    EXPECT_EQ (quits, 1);
    EXPECT_TRUE (view->getSendButton().isEnabled());
    EXPECT_TRUE (questions.isEmpty()) << "the sent mapping counts as kept: " << questions.joinIntoString ("\n");
    EXPECT_TRUE (recorder.waitForMessages ((size_t) transferMessageCount, 10000));
    // The wait shows that at least the full count came; the exact size shows that nothing further
    // was sent.
    EXPECT_EQ (recorder.getMessages().size(), (size_t) transferMessageCount);
}

} // namespace keyloom
