#include "EditorTestSupport.h"

#include "../cli/CliRunner.h"
#include "MappingTransfer.h"
#include "MidiRecorder.h"

// Send Data must hand the port exactly the bytes `keyloom-cli export` writes for the same state.
class SendData : public EditorTest
{
protected:
    juce::MemoryBlock sendThroughTheView()
    {
        keyloom::MidiRecorder recorder (keyloom::VirtualMidiBus::getInstance(), "Keyloom editor test recorder");
        model->setDeviceName (recorder.getPortName());
        alerts.clear();

        click (view->getSendButton());

        EXPECT_EQ (alerts, juce::StringArray ("Send Mapping: Done!"));
        EXPECT_TRUE (recorder.waitForMessages ((size_t) transferMessageCount, 10000));

        juce::MemoryBlock bytes;

        for (const auto& message : recorder.getMessages())
            bytes.append (message.getRawData(), (size_t) message.getRawDataSize());

        return bytes;
    }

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

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        chooseMode (c.mode);
        auto sent = sendThroughTheView();
        EXPECT_EQ (sent.getSize(), 1782u);
        EXPECT_TRUE (sent == exported ({ "--mode", c.name }));
    }
}

TEST_F (SendData, SendsWhatTheCommandLineExportsAfterAFileLoad)
{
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

        alerts.clear();
        view->loadMappingFile (file);
        ASSERT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
        EXPECT_TRUE (sendThroughTheView() == exported ({ "--mapping", file.getFullPathName() }));
    }
}

TEST_F (SendData, TellsWhyNothingWasSent)
{
    click (view->getSendButton());
    EXPECT_EQ (alerts, juce::StringArray ("Send Mapping: No device selected"));

    model->setDeviceName ("Orbiq Nowhere");
    click (view->getSendButton());
    EXPECT_EQ (alerts[1], "Send Mapping: Orbiq Nowhere: device does not exist");

    view->loadMappingFile (settingsFile.folder.getChildFile ("missing.keyloom"));
    EXPECT_EQ (alerts[2], "Load Mapping: Could not load mapping data\nno such file");
    EXPECT_EQ (model->getCurrentMode(), ControlMode::Mackie);
}
