/*
 * Runs the built keyloom-cli as its users would and compares exit code, stdout, stderr and written
 * files with what the editor's model gives for the same state. The helpers make the expected side:
 * editorModel builds a model, sentBytes and unitTable send it to a recording port or a simulated
 * unit, and flashStream puts together the record of a flash. The fixture gives each test a folder
 * of its own, so no file passes from one test to the next. The exit codes form a contract checked
 * throughout: 0 for success, 1 for a run that failed, 2 for wrong usage and 130 for Ctrl+C.
 */
#include "CliRunner.h"

#include "BoundValues.h"
#include "MappingTransfer.h"
#include "MidiRecorder.h"
#include "OrbiqPlus.h"
#include "SimulatedUnit.h"
#include "UpgradePackets.h"

#include <gtest/gtest.h>

#include <algorithm>

#if JUCE_WINDOWS
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace keyloom
{

namespace
{
    // The limit, in milliseconds, for the two waits on MIDI inside this process, in sentBytes and
    // unitTable. It does not govern the runs of the tool, as runCli takes no time-out.
    constexpr int waitMs = 10000;

    // What the editor holds right after start-up once the mode has been picked (or the file loaded):
    // the state every verb must work on.
    std::unique_ptr<OrbiqPlus> editorModel (std::optional<ControlMode> mode, const juce::File& file, bool extender)
    {
        auto model = OrbiqPlus::createDetached();
        model->getEditorState().extenderSelected = extender;

        // The mode decides: when it is set the file is ignored, so the test tables can pass their
        // mapping file in every case. With no mode the file must exist and load.
        if (mode.has_value())
        {
            model->setCurrentMode (*mode);
            model->refreshProtocol();
        }
        else
        {
            // The ASSERT macros return without a value, so they cannot stand in a function that
            // returns a model. A failed load is recorded here and the caller still gets a model.
            EXPECT_TRUE (model->loadMapping (file).wasOk());
        }

        // Runs after both branches, so a picked mode and a loaded file go through the same last
        // step before anything is sent or compared.
        applyBoundValues (*model);
        return model;
    }

    // The bytes the editor's Send Data hands to the port, as a recording port receives them.
    juce::MemoryBlock sentBytes (OrbiqPlus& model)
    {
        // The recorder comes first because the model needs the name of its port before it can
        // send.
        MidiRecorder recorder (VirtualMidiBus::getInstance(), "Keyloom cli test recorder");
        model.setDeviceName (recorder.getPortName());
        EXPECT_TRUE (model.sendMapping().wasOk());
        // Counts messages, not bytes. Reading the recorder before the full count is in could
        // compare a transfer that is still on its way.
        EXPECT_TRUE (recorder.waitForMessages ((size_t) transferMessageCount, waitMs));

        juce::MemoryBlock bytes;

        // Joins the messages in the order the recorder holds them, leaving out times and message
        // borders, so the result can be compared byte for byte with an exported file.
        for (const auto& message : recorder.getMessages())
            bytes.append (message.getRawData(), (size_t) message.getRawDataSize());

        return bytes;
    }

    // The table a simulated unit prints after receiving the editor's transfer.
    juce::String unitTable (UnitModel unitModel, OrbiqPlus& model)
    {
        // A unit in the test's own process, apart from the one that --simulate starts inside the
        // tool. It is created before the send because its port name is the model's target.
        SimulatedUnit unit (unitModel);
        model.setDeviceName (unit.getPortName());
        EXPECT_TRUE (model.sendMapping().wasOk());
        const auto received = unit.waitForMapping (0, waitMs);
        // With nothing received in time the result is an empty string and no failure is recorded
        // here, so the caller has to check that it got a table.
        return received.has_value() ? formatMappingTable (*received) : juce::String();
    }

    // On the unit's normal port the enter command, then on its upgrade-mode port connect, erase, the
    // first blocks of the image and the reset, as the record of a flash holds them.
    juce::MemoryBlock flashStream (const juce::MemoryBlock& image, int blocks)
    {
        juce::MemoryBlock stream;
        const auto add = [&stream] (const juce::MidiMessage& m)
        { stream.append (m.getRawData(), (size_t) m.getRawDataSize()); };
        // Each byte of a packet becomes one MIDI message of three bytes. The Ctrl+C test relies on
        // this when it reckons dataPacketSize * 3 bytes for a block.
        const auto addPacket = [&add] (const auto& packet)
        {
            for (auto byte : packet)
                add (nibbleNote (byte));
        };

        add (attentionMessage());
        // The product is fixed, so this stream is right for a flash of a Vantor alone. Tests that
        // compare a record must therefore simulate a vantor.
        add (enterCommands (vantorProduct).front());

        // Connect has to come before erase, and each gets an attention message of its own. The
        // data packets below follow one another without any, and the reset has one again.
        for (auto [command, argument] : { std::pair (UpgradeCommand::connect, 0x00), std::pair (UpgradeCommand::erase, 0x70) })
        {
            add (attentionMessage());
            addPacket (commandPacket (command, (juce::uint8) argument));
        }

        // The block number goes in twice, first as an int and then cut to one byte, which wraps at
        // 256: block 299 would carry 43. With blocks at 0 the loop adds nothing and leaves just
        // the commands around the data, which the Ctrl+C test uses to measure the fixed part of a
        // record.
        for (int block = 0; block < blocks; ++block)
            addPacket (dataPacket (static_cast<const juce::uint8*> (image.getData()), (int) image.getSize(), block, (juce::uint8) block));

        add (attentionMessage());
        addPacket (commandPacket (UpgradeCommand::reset, 0x00));
        return stream;
    }

    ::testing::AssertionResult recordedFlashIs (const juce::File& record, const juce::MemoryBlock& image, int blocks)
    {
        juce::MemoryBlock recorded;

        // A missing or unreadable record gets its own message, so it is not mistaken for one with
        // the wrong contents.
        if (! record.loadFileAsData (recorded))
            return ::testing::AssertionFailure() << "no record";

        const auto expected = flashStream (image, blocks);

        // JUCE's Base64 text starts with the size, so two texts are equal only when both length
        // and bytes agree. The message gives just the sizes: if they are the same, the contents
        // differ.
        if (recorded.toBase64Encoding() != expected.toBase64Encoding())
            return ::testing::AssertionFailure() << "the record has " << recorded.getSize() << " bytes, the flash of " << blocks << " blocks " << expected.getSize();

        return ::testing::AssertionSuccess();
    }

    // Gives the same bytes for the same size on each call, so an expected stream can be rebuilt
    // from the image. Values are cut to eight bits: byte 0 is 3, byte 1 is 20, and byte 15 is 258
    // - 256 = 2. Size 0 gives an empty block.
    juce::MemoryBlock imageOf (int size)
    {
        juce::MemoryBlock image ((size_t) size);

        for (int i = 0; i < size; ++i)
            image[i] = (char) (i * 17 + 3);

        return image;
    }

    // GoogleTest builds a new fixture object for each test, so each one starts with a new path and
    // an empty folder. Tests reach their files through fileIn, and through pathIn where the
    // command line needs text.
    class CliTest : public ::testing::Test
    {
    protected:
        juce::File fileIn (const juce::String& name) const { return folder.getChildFile (name); }
        juce::String pathIn (const juce::String& name) const { return fileIn (name).getFullPathName(); }

        // A UserMcp mapping with edits, so that a file differs from every factory map.
        juce::File editedMappingFile()
        {
            // Picks the mode and refreshes the protocol in the same order as editorModel, and
            // makes the edits after that, on the map of the picked mode. The file name is fixed,
            // so a second call in one test writes the same file again.
            auto model = OrbiqPlus::createDetached();
            model->setCurrentMode (ControlMode::UserMcp);
            model->refreshProtocol();
            EXPECT_TRUE (model->setValue (model->getControl (1), 5).wasOk());
            EXPECT_TRUE (model->setChannel (model->getControl (1), 3).wasOk());
            EXPECT_TRUE (model->setValue (model->getControl (65), 20).wasOk());

            const auto file = fileIn ("edited.keyloom");
            EXPECT_TRUE (model->saveMapping (file).wasOk());
            return file;
        }

        // Used just for its unique path: JUCE creates no file there, and SetUp makes a folder at
        // that place. It must stay declared before folder, whose initialiser reads it, because
        // members are initialised in the order of declaration.
        juce::TemporaryFile temporaryFolder;
        juce::File folder { temporaryFolder.getFile() };

        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its folder.
        void SetUp() override { ASSERT_TRUE (folder.createDirectory().wasOk()); }
        // Runs before the members are destroyed, so the folder and its contents are gone by the
        // time temporaryFolder cleans up its path.
        void TearDown() override { folder.deleteRecursively(); }
    };

    // Indexed by the number of the ControlMode, so the order must follow that enum and there must
    // be controlModeCount entries. A StringArray answers an index past its end with an empty
    // string, so a mode added without its text would run the tool with an empty --mode.
    const juce::StringArray modeTexts { "mackie", "logic", "pro-tools", "usrdef-mcp", "usrdef-hui" };
} // namespace

TEST_F (CliTest, UsageErrorsExitWithTwoAndSayWhyOnStderr)
{
    // Nothing exists at this path, though some cases name it as a mapping or an image to read.
    // Exit code 2 instead of 1 thus shows that the arguments were refused before the file was
    // looked for.
    const auto out = pathIn ("out");
    // Each entry is one whole command line. Some are wrong for their verb alone: vantor,surel is
    // refused by send and flash but accepted by ports, and --press is refused with a real port but
    // accepted with a simulated unit.
    const juce::StringArray cases[] = {
        {},
        { "frobnicate" },
        { "--mode", "mackie" },
        { "factory", "--output", out },
        { "factory", "--mode", "mackie" },
        { "factory", "--mode", "bogus", "--output", out },
        { "factory", "--mode", "Mackie", "--output", out },
        { "factory", "--mode", "mackie", "--output", out, "--extender" },
        { "factory", "--mode", "mackie", "--mode", "logic", "--output", out },
        { "factory", "--mode", "mackie", "--output" },
        { "factory", "--mode", "mackie", "stray", "--output", out },
        { "export", "--output", out },
        { "export", "--mode", "mackie", "--mapping", out, "--output", out },
        { "export", "--mode", "mackie", "--extender=yes", "--output", out },
        { "send", "--mode", "mackie" },
        { "send", "--port", "Orbiq Vantor", "--simulate", "vantor", "--mode", "mackie" },
        { "send", "--simulate", "vantor,surel", "--mode", "mackie" },
        { "send", "--simulate", "vantor" },
        { "ports", "--simulate", "nokia" },
        { "ports", "--simulate" },
        { "flash", "--simulate", "vantor" },
        { "flash", "--image", out },
        { "flash", "--port", "Orbiq Vantor", "--image", out, "--record", out },
        { "flash", "--simulate", "vantor,surel", "--image", out },
        { "monitor" },
        { "monitor", "--port", "Orbiq Vantor", "--press", "65" },
        { "monitor", "--simulate", "vantor", "--press", "90" },
        { "monitor", "--simulate", "vantor", "--mode", "mackie", "--mapping", out },
    };

    for (const auto& args : cases)
    {
        SCOPED_TRACE (args.joinIntoString (" "));
        const auto run = runCli (args);
        // A run killed after the time-out has no exit code worth checking, so the test ends here.
        // The EXPECT checks after it let the other cases go on.
        ASSERT_TRUE (run.finished);
        EXPECT_EQ (run.exitCode, 2);
        EXPECT_TRUE (run.err.contains ("keyloom-cli: ")) << run.err;
        EXPECT_FALSE (fileIn ("out").exists());
    }
}

// Stray words after --help or --version are refused like any other; a number outside the control
// ids is said to be out of range, a negative one included; --extender cannot send to a Vantor.
TEST_F (CliTest, UsageErrorsNameWhatIsWrong)
{
    // The ids end at 89, so 90 is the first one too large. A word that is no number gets a
    // different message, with the word in quotes. The last text stops inside the quoted port name,
    // so whatever follows Orbiq Vantor there does not matter.
    const struct
    {
        juce::StringArray args;
        const char* says;
    } cases[] = {
        { { "--version", "x" }, "Unexpected argument \"x\"" },
        { { "--help", "extra" }, "Unexpected argument \"extra\"" },
        { { "-h", "send" }, "Unexpected argument \"send\"" },
        { { "monitor", "--simulate", "vantor", "--press", "-1" }, "--press -1: the control id is out of range (1 to 89)" },
        { { "monitor", "--simulate", "vantor", "--press", "90" }, "--press 90: the control id is out of range (1 to 89)" },
        { { "monitor", "--simulate", "vantor", "--press", "knob" }, "--press \"knob\": not a control id (1 to 89)" },
        { { "send", "--simulate", "vantor", "--mode", "mackie", "--extender" }, "--extender names the Surel, but \"Orbiq Vantor" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.args.joinIntoString (" "));
        const auto run = runCli (c.args);
        ASSERT_TRUE (run.finished);
        EXPECT_EQ (run.exitCode, 2);
        EXPECT_TRUE (run.err.contains (c.says)) << run.err;
        // A refusal goes to stderr alone. For --version x this also shows that the version was not
        // printed before the stray word was noticed.
        EXPECT_TRUE (run.out.isEmpty()) << run.out;
    }
}

TEST_F (CliTest, HelpListsTheVerbsAndVersionNamesTheProgram)
{
    const auto help = runCli ({ "--help" });
    EXPECT_EQ (help.exitCode, 0);

    for (auto* verb : { "ports", "factory --mode MODE --output FILE", "export (--mode MODE | --mapping FILE)", "send (--port NAME" })
        EXPECT_TRUE (help.out.contains (verb)) << verb << " missing from\n"
                                               << help.out;

    const auto version = runCli ({ "--version" });
    EXPECT_EQ (version.exitCode, 0);
    // In the pattern ? stands for one character and * for any number, so there must be at least
    // one character on each side of a dot: Keyloom V1.0 fits, Keyloom V1 does not. The false makes
    // upper and lower case count.
    EXPECT_TRUE (version.out.trim().matchesWildcard ("Keyloom V?*.?*", false)) << version.out;
}

// Away from a terminal the help is wrapped to 80 columns; VERB --help prints that verb's usage
// wherever it stands among the verb's options.
TEST_F (CliTest, HelpFitsEightyColumnsAndEachVerbHasItsOwn)
{
    const auto help = runCli ({ "--help" });
    ASSERT_EQ (help.exitCode, 0);

    // The length is counted in characters, not in UTF-8 bytes, so a sign that takes several bytes
    // counts once. A line of exactly 80 is allowed.
    for (const auto& line : juce::StringArray::fromLines (help.out))
        EXPECT_LE (line.length(), 80) << line;

    // Some of these lines would be usage errors without the help option: send names no port and
    // flash no image. Help asked for after a verb comes before those checks, whereas a verb after
    // -h is refused, as the test above shows.
    const struct
    {
        juce::StringArray args;
        const char* usage;
    } cases[] = {
        { { "ports", "--help" }, " keyloom-cli ports [--simulate" },
        { { "send", "--help" }, " keyloom-cli send (--port NAME" },
        { { "flash", "--port", "Orbiq Vantor", "-h" }, " keyloom-cli flash (--port NAME" },
        { { "monitor", "--simulate", "vantor", "--help", "--press", "1" }, " keyloom-cli monitor (--port NAME" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.args.joinIntoString (" "));
        const auto run = runCli (c.args);
        ASSERT_TRUE (run.finished);
        EXPECT_EQ (run.exitCode, 0) << run.err;
        EXPECT_TRUE (run.out.startsWith (c.usage)) << run.out;
        // The verb's text must stand word for word in the full help. An empty output would pass
        // this line, which is why the check of its beginning comes first.
        EXPECT_TRUE (help.out.contains (run.out)) << "the verb's part of --help";
        EXPECT_TRUE (run.err.isEmpty()) << run.err;
    }
}

TEST_F (CliTest, FactoryWritesTheMapThatLoadsBackAsTheEditorHoldsIt)
{
    // The loop number serves both as the ControlMode and as the index into modeTexts, so each mode
    // is paired with its text by position.
    for (int i = 0; i < controlModeCount; ++i)
    {
        const auto mode = static_cast<ControlMode> (i);
        SCOPED_TRACE (modeTexts[i]);
        const auto file = fileIn (modeTexts[i] + ".keyloom");

        const auto run = runCli ({ "factory", "--mode", modeTexts[i], "--output", file.getFullPathName() });
        ASSERT_EQ (run.exitCode, 0) << run.err;

        auto loaded = OrbiqPlus::createDetached();
        // The loaded model does not go through applyBoundValues, while the expected one does. The
        // written file must therefore already hold whatever that step sets.
        ASSERT_TRUE (loaded->loadMapping (file).wasOk());
        EXPECT_EQ (loaded->getCurrentMode(), mode);

        // No file is needed, because editorModel ignores it when a mode is given.
        const auto expected = editorModel (mode, {}, false);
        EXPECT_EQ (loaded->getCurrentMap().toXmlString(), expected->getCurrentMap().toXmlString());
    }
}

// The exported bytes must be exactly what the editor's Send Data hands to a port for the same state.
TEST_F (CliTest, ExportWritesTheBytesSendMappingHandsToThePort)
{
    const auto mapping = editedMappingFile();

    // source goes on the command line, while mode and extender set up the model to compare with. A
    // mode of nullopt makes editorModel load the edited mapping, the same file the arguments name.
    const struct
    {
        juce::StringArray source;
        std::optional<ControlMode> mode;
        bool extender;
    } cases[] = {
        { { "--mode", "mackie" }, ControlMode::Mackie, false },
        { { "--mode", "logic" }, ControlMode::Logic, true },
        { { "--mode", "pro-tools" }, ControlMode::ProTools, false },
        { { "--mode", "usrdef-mcp" }, ControlMode::UserMcp, false },
        { { "--mode", "usrdef-hui" }, ControlMode::UserHui, true },
        { { "--mapping", mapping.getFullPathName() }, std::nullopt, false },
        { { "--mapping", mapping.getFullPathName() }, std::nullopt, true },
    };

    for (const auto& c : cases)
    {
        // Each case writes to the same transfer.bin, so from the second case on the export also
        // has to replace an existing file.
        auto args = juce::StringArray { "export", "--output", pathIn ("transfer.bin") };
        args.addArray (c.source);

        if (c.extender)
            args.add ("--extender");

        SCOPED_TRACE (args.joinIntoString (" "));
        const auto run = runCli (args);
        ASSERT_EQ (run.exitCode, 0) << run.err;

        juce::MemoryBlock exported;
        ASSERT_TRUE (fileIn ("transfer.bin").loadFileAsData (exported));
        // The size is the same for each mode and for either product. It is checked apart from the
        // contents, so a cut or doubled file is easy to tell from one with wrong bytes.
        EXPECT_EQ (exported.getSize(), 1782u);

        auto model = editorModel (c.mode, mapping, c.extender);
        EXPECT_TRUE (exported == sentBytes (*model));
    }
}

TEST_F (CliTest, SendToASimulatedUnitPrintsWhatTheUnitDecoded)
{
    const auto mapping = editedMappingFile();

    // extender is what the expected model needs, not whether the option was given: the last case
    // has no --extender and still expects true.
    const struct
    {
        juce::StringArray args;
        UnitModel unit;
        std::optional<ControlMode> mode;
        bool extender;
    } cases[] = {
        { { "--simulate", "vantor", "--mode", "usrdef-mcp" }, UnitModel::vantor, ControlMode::UserMcp, false },
        { { "--simulate", "surel", "--mode", "pro-tools", "--extender" }, UnitModel::surel, ControlMode::ProTools, true },
        { { "--simulate", "vantor", "--mapping", mapping.getFullPathName() }, UnitModel::vantor, std::nullopt, false },
        // The unit's port name tells the product when --extender is not given.
        { { "--simulate", "surel", "--mode", "mackie" }, UnitModel::surel, ControlMode::Mackie, true },
    };

    for (const auto& c : cases)
    {
        auto args = juce::StringArray { "send" };
        args.addArray (c.args);
        SCOPED_TRACE (args.joinIntoString (" "));

        const auto run = runCli (args);
        ASSERT_EQ (run.exitCode, 0) << run.err;

        auto model = editorModel (c.mode, mapping, c.extender);
        const auto table = unitTable (c.unit, *model);
        // Must come before the comparison. If this process's unit received nothing, table is
        // empty, and since any string contains the empty one, the next check would pass for
        // whatever the tool printed.
        ASSERT_TRUE (table.contains ("Slot  Record"));
        EXPECT_TRUE (run.out.contains (table)) << run.out;
    }
}

// The simulated unit presses controls; the monitor prints each message with its meaning and the
// controls that send it in the mapping the unit was given.
TEST_F (CliTest, MonitorPrintsWhatTheSimulatedUnitSendsWithItsControls)
{
    // The first case gives no mode or mapping, which monitor accepts and send refuses. One press
    // can print more than one line: in pro-tools, control 75 sends zone 0x0D with controller 0x0F
    // (value 13 on 15), then port 0x42 with controller 0x2F (value 66 on 47).
    const struct
    {
        juce::StringArray args;
        juce::StringArray lines; // each a printed line's text after the time
    } cases[] = {
        { { "--press", "65", "--press", "1" },
          { "B0 10 01   Control Change 16 value 1 channel 1  -> control 65",
            "90 00 7F   Note On 0 (C(-1)) velocity 127 channel 1  -> controls 1, 49" } },
        { { "--mode", "pro-tools", "--press", "75" },
          { "B0 0F 0D   Control Change 15 value 13 channel 1  (Hui zone, its port follows)",
            "B0 2F 42   Control Change 47 value 66 channel 1  = Hui zone 0x0D port 0x42  -> controls 75, 76" } },
    };

    for (const auto& c : cases)
    {
        auto args = juce::StringArray { "monitor", "--simulate", "vantor" };
        args.addArray (c.args);
        SCOPED_TRACE (args.joinIntoString (" "));

        const auto run = runCli (args);
        ASSERT_TRUE (run.finished);
        ASSERT_EQ (run.exitCode, 0) << run.err;

        auto printed = juce::StringArray::fromLines (run.out);
        printed.removeEmptyStrings();
        // One line more than expected, for the heading. Checking the exact count first means a
        // missing or extra message is reported once, with the whole output, and not as a row of
        // shifted lines.
        ASSERT_EQ (printed.size(), c.lines.size() + 1) << run.out;
        EXPECT_TRUE (printed[0].startsWith ("Listening to Orbiq Vantor")) << printed[0];

        for (int i = 0; i < c.lines.size(); ++i)
        {
            // The time differs from run to run, so just its form is checked: digits and a dot,
            // after any padding. For a line starting "  12.5 ms  " the part looked at is 12.5.
            // When " ms  " is missing, JUCE returns the whole line, whose letters fail the check.
            EXPECT_TRUE (printed[i + 1].trimStart().upToFirstOccurrenceOf (" ms  ", false, false).containsOnly ("0123456789.")) << printed[i + 1];
            EXPECT_EQ (printed[i + 1].fromFirstOccurrenceOf (" ms  ", false, false), c.lines[i]);
        }
    }
}

// A file's failure names the file, then gives the model's message and its reason.
TEST_F (CliTest, FailuresExitWithOneAndTheModelsMessageWithThePath)
{
    const auto notXml = fileIn ("not-xml.keyloom");
    ASSERT_TRUE (notXml.replaceWithText ("this is not a mapping"));
    const auto outOfRange = fileIn ("out-of-range.keyloom");
    // Control 5 is not among the edited ones, so it is still on channel 1, and 17 is the first
    // channel too high. The search text depends on how saveMapping orders and spaces its
    // attributes. If it is not found, replace changes nothing, the file stays loadable and the
    // case below fails because the export works.
    ASSERT_TRUE (outOfRange.replaceWithText (editedMappingFile().loadFileAsString().replace ("<control id=\"5\" kind=\"button\" type=\"note\" chan=\"1\"",
                                                                                             "<control id=\"5\" kind=\"button\" type=\"note\" chan=\"17\"")));
    const auto folderOut = fileIn ("folder-out");
    ASSERT_TRUE (folderOut.createDirectory().wasOk());
    // Well-formed XML with the wrong root element, so it gets past the parser and must be refused
    // for another reason than not-xml.keyloom.
    const auto notMap = fileIn ("foo.keyloom");
    ASSERT_TRUE (notMap.replaceWithText ("<foo><bar/></foo>"));

#if JUCE_WINDOWS
    const juce::String endlessDevice = pathIn ("NUL"), inNoFolder = pathIn ("missing") + "\\logic";
#else
    // /dev/null is not a folder, so nothing can exist below it or be created there, even when the
    // tests run as root.
    const juce::String endlessDevice = "/dev/zero", inNoFolder = "/dev/null/logic";
#endif

    // err is the whole of stderr, including the four spaces before the reason. A file failure
    // reads as program name, path, message and then the reason on its own line; the port failure
    // has the port's name in place of the path and a hint with no indent.
    const struct
    {
        juce::StringArray args;
        juce::String err;
    } cases[] = {
        { { "send", "--port", "No such port", "--mode", "mackie" }, "keyloom-cli: No such port: device does not exist\nCheck the USB cable; keyloom-cli ports lists the ports there are.\n" },
        { { "send", "--simulate", "surel", "--mapping", notXml.getFullPathName() },
          "keyloom-cli: " + notXml.getFullPathName() + ": Could not load mapping data\n    not-xml.keyloom is not XML\n" },
        { { "send", "--simulate", "surel", "--mapping", notMap.getFullPathName() },
          "keyloom-cli: " + notMap.getFullPathName() + ": Could not load mapping data\n    foo.keyloom holds no mapping: its root element is <foo>, not <map>\n" },
        { { "export", "--mapping", pathIn ("missing.keyloom"), "--output", pathIn ("out") },
          "keyloom-cli: " + pathIn ("missing.keyloom") + ": Could not load mapping data\n    missing.keyloom does not exist\n" },
        { { "export", "--mapping", endlessDevice, "--output", pathIn ("out") }, // read until memory ran out
          "keyloom-cli: " + endlessDevice + ": Could not load mapping data\n    " + juce::File (endlessDevice).getFileName() + " is not a regular file\n" },
        { { "export", "--mapping", outOfRange.getFullPathName(), "--output", pathIn ("out") },
          "keyloom-cli: " + outOfRange.getFullPathName()
              + ": Could not load mapping data\n    out-of-range.keyloom holds a value the unit cannot take: control 5: \"chan\" 17 is outside 1..16\n" },
        { { "factory", "--mode", "logic", "--output", inNoFolder + ".keyloom" },
          "keyloom-cli: " + inNoFolder + ".keyloom: Failed to write mapping file\n    is in a folder that does not exist\n" },
        { { "factory", "--mode", "logic", "--output", folderOut.getFullPathName() },
          "keyloom-cli: " + folderOut.getFullPathName() + ": Failed to write mapping file\n    is a folder\n" },
        { { "export", "--mode", "logic", "--output", inNoFolder + ".bin" },
          "keyloom-cli: " + inNoFolder + ".bin: Could not write the transfer bytes\n    is in a folder that does not exist\n" },
        { { "export", "--mode", "logic", "--output", folderOut.getFullPathName() },
          "keyloom-cli: " + folderOut.getFullPathName() + ": Could not write the transfer bytes\n    is a folder\n" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.args.joinIntoString (" "));
        const auto run = runCli (c.args);
        ASSERT_TRUE (run.finished);
        EXPECT_EQ (run.exitCode, 1);
        // Compares the whole text, so one extra line from the tool or from a library it uses makes
        // the case fail.
        EXPECT_EQ (run.err, c.err);
        // The exports that fail while reading a mapping must not leave an output file behind, not
        // even an empty one.
        EXPECT_FALSE (fileIn ("out").exists());
    }

    EXPECT_TRUE (folderOut.isDirectory()) << "an empty folder used to be replaced by the file";

    // An image the unit would take but for its name.
    const auto vantorImage = imageOf (1024);
    ASSERT_TRUE (fileIn ("vantor_fw.bin").replaceWithData (vantorImage.getData(), vantorImage.getSize()));

    // These check just a part of stderr. The test sets up no port called Midi Through, so the
    // refusal must be the same on a machine with that port and on one without it.
    const struct
    {
        juce::StringArray args;
        const char* message;
    } flashCases[] = {
        { { "flash", "--simulate", "surel", "--image", pathIn ("vantor_fw.bin") },
          "vantor_fw.bin: Not the matching firmware! A Surel takes an image whose name matches *surel_*" },
        { { "flash", "--port", "Midi Through", "--image", pathIn ("vantor_fw.bin") }, "This device may be not able to be upgraded by this software." },
    };

    for (const auto& c : flashCases)
    {
        SCOPED_TRACE (c.args.joinIntoString (" "));
        const auto run = runCli (c.args);
        ASSERT_TRUE (run.finished);
        EXPECT_EQ (run.exitCode, 1);
        EXPECT_TRUE (run.err.contains (c.message)) << run.err;
    }
}

TEST_F (CliTest, ExportNeverWritesOverTheMappingItReads)
{
    const auto mapping = editedMappingFile();
    const auto original = mapping.loadFileAsString();
#if JUCE_WINDOWS
    // Symbolic links need a privilege on Windows; a hard link does not.
    ASSERT_TRUE (::CreateHardLinkW (pathIn ("hard.keyloom").toWideCharPointer(), mapping.getFullPathName().toWideCharPointer(), nullptr));
#else
    // The target is relative, and a symbolic link is resolved from its own folder, so it points at
    // the edited mapping beside it.
    ASSERT_EQ (::symlink ("edited.keyloom", pathIn ("link.keyloom").toRawUTF8()), 0);
    // A hard link is a second name for the same file and leads to no other path, so comparing
    // paths cannot find it, even after links are resolved. The tool has to compare the files
    // themselves.
    ASSERT_EQ (::link (mapping.getFullPathName().toRawUTF8(), pathIn ("hard.keyloom").toRawUTF8()), 0);
#endif

    // Each pair is an input and an output that reach the same file by different names. The path
    // with the single dot is joined as text because getChildFile would take the dot out and give
    // the plain path again.
    const std::pair<juce::String, juce::String> cases[] = {
        { mapping.getFullPathName(), mapping.getFullPathName() },
#if ! JUCE_WINDOWS
        { mapping.getFullPathName(), pathIn ("link.keyloom") },
        { pathIn ("link.keyloom"), mapping.getFullPathName() },
#endif
        { mapping.getFullPathName(), folder.getFullPathName() + juce::File::getSeparatorString() + "." + juce::File::getSeparatorString() + "edited.keyloom" },
        { mapping.getFullPathName(), pathIn ("hard.keyloom") },
    };

    for (const auto& [input, output] : cases)
    {
        SCOPED_TRACE (input + " -> " + output);
        const auto run = runCli ({ "export", "--mapping", input, "--output", output });
        ASSERT_TRUE (run.finished);
        EXPECT_EQ (run.exitCode, 2);
        EXPECT_TRUE (run.err.startsWith ("keyloom-cli: --output names the mapping file that --mapping reads\n")) << run.err;
        // The exit code alone would not show a file that was emptied before the refusal, so the
        // contents are compared after each run.
        EXPECT_EQ (mapping.loadFileAsString(), original);
    }
}

// The editor reads the environment variable; the tool's user wrote the option.
TEST_F (CliTest, ABadSimulateOptionIsNamedAsTheOption)
{
    // Apart from the unit's name both command lines are complete, so the message can have no other
    // cause.
    for (const auto& args : { juce::StringArray { "ports", "--simulate", "bogus" }, juce::StringArray { "send", "--simulate", "bogus", "--mode", "mackie" } })
    {
        SCOPED_TRACE (args.joinIntoString (" "));
        const auto run = runCli (args);
        EXPECT_EQ (run.exitCode, 2);
        EXPECT_TRUE (run.err.startsWith ("keyloom-cli: --simulate: \"bogus\" is not a unit; use vantor, surel or vantor,surel\n")) << run.err;
        EXPECT_FALSE (run.err.contains ("KEYLOOM_SIMULATE")) << run.err;
    }
}

// The ALSA library's own lines never reach the terminal (the failures above check send's stderr
// whole); the tool says once, in its own words, when there is no sequencer.
TEST_F (CliTest, TheAlsaLibraryPrintsNothingAndAMissingSequencerIsSaidOnce)
{
    const auto ports = runCli ({ "ports" });
    ASSERT_EQ (ports.exitCode, 0) << ports.err;
    EXPECT_EQ (ports.err, "");

    const auto lines = juce::StringArray::fromLines (ports.out);
    // Counts lines equal to the whole note, so a result of 2 would show it printed twice and a
    // changed wording gives 0.
    const auto notes = std::count (lines.begin(), lines.end(), "(no ALSA MIDI sequencer on this machine: only simulated units' virtual ports are available)");
#if JUCE_WINDOWS
    EXPECT_EQ (notes, 0) << ports.out;
#else
    // The ALSA sequencer is reached through this device node. With it the note must be absent, and
    // without it the note must appear exactly once, while the exit code stays 0 in both cases.
    EXPECT_EQ (notes, juce::File ("/dev/snd/seq").exists() ? 0 : 1) << ports.out;
#endif
}

TEST_F (CliTest, PortsListsSimulatedUnitsWithTheirMarkAndProduct)
{
    const auto run = runCli ({ "ports", "--simulate", "vantor,surel" });
    ASSERT_EQ (run.exitCode, 0) << run.err;

    // Cuts the output into its two sections, which relies on the output ports being printed first.
    // A missing heading leaves an empty section, and the checks below then fail.
    const auto outputs = run.out.fromFirstOccurrenceOf ("Output ports:\n", false, false).upToFirstOccurrenceOf ("Input ports:", false, false);
    const auto inputs = run.out.fromFirstOccurrenceOf ("Input ports:\n", false, false);

    // A unit has a port in each direction, so both names must appear in both sections.
    for (const auto& list : { outputs, inputs })
    {
        EXPECT_TRUE (list.contains ("  * Orbiq Vantor  [Vantor 156]\n")) << run.out;
        EXPECT_TRUE (list.contains ("  * Orbiq Surel  [Surel 161]\n")) << run.out;
    }
}

TEST_F (CliTest, FlashWritesTheImageToASimulatedUnitAndRecordsWhatItSent)
{
    // 1025 bytes are two full blocks of 512 and a third with a single byte, so the short last
    // block is covered and the record is expected to hold 3 blocks. The name has to match what a
    // Vantor accepts.
    const auto image = fileIn ("vantor_fw_1025.bin");
    const auto imageBytes = imageOf (1025);
    ASSERT_TRUE (image.replaceWithData (imageBytes.getData(), imageBytes.getSize()));

    const auto run = runCli ({ "flash", "--simulate", "vantor", "--image", image.getFullPathName(), "--record", pathIn ("out.raw") });
    ASSERT_EQ (run.exitCode, 0) << run.err;
    EXPECT_TRUE (run.out.startsWith ("Vantor (156) on Orbiq Vantor\n")) << run.out;
    EXPECT_TRUE (run.out.contains ("through Corvane firmware upgrade\n")) << run.out;
    EXPECT_TRUE (run.out.contains ("Your firmware has been upgraded!\nWrote ")) << run.out;

    EXPECT_TRUE (recordedFlashIs (fileIn ("out.raw"), imageBytes, 3));
}

// Whatever is wrong with the image is found before the unit leaves normal operation.
TEST_F (CliTest, FlashChecksTheImageBeforeTheUnitHearsAnything)
{
#if ! JUCE_WINDOWS
    // A device that never ends and a pipe without a writer: reading the first would not stop and
    // opening the second would block. Their names fit a Vantor, so the name cannot be what gets
    // them refused.
    ASSERT_EQ (::symlink ("/dev/zero", pathIn ("vantor_zero.bin").toRawUTF8()), 0);
    ASSERT_EQ (::mkfifo (pathIn ("vantor_pipe.bin").toRawUTF8(), 0600), 0);
#endif
    ASSERT_TRUE (fileIn ("vantor_dir.bin").createDirectory().wasOk());
    ASSERT_TRUE (fileIn ("images").createDirectory().wasOk());

    // Makes the file and returns its name, so it can be called inside the table below, and the
    // files are there before the loop starts. The sizes lie on both sides of the limits: 0 and 100
    // are under 512, and 3 * 1024 * 1024 = 3145728 is over 2097152, which is itself already too
    // large.
    const auto sized = [this] (const juce::String& name, int size)
    {
        // replaceWithData deletes the file for no data.
        const auto bytes = imageOf (size);
        EXPECT_TRUE (size == 0 ? fileIn (name).create().wasOk() : fileIn (name).replaceWithData (bytes.getData(), bytes.getSize()));
        return name;
    };

    // What the file is, is said before whether its name fits the unit.
    const std::pair<juce::String, juce::String> cases[] = {
#if JUCE_WINDOWS
        { "NUL", "is not a regular file" },
        { "CON", "is not a regular file" },
#else
        { "vantor_zero.bin", "is not a regular file" }, // read until memory ran out
        { "vantor_pipe.bin", "is not a regular file" }, // waited for a writer
#endif
        { "vantor_dir.bin", "is a folder" },
        { "images", "is a folder" },
        { "vantor_missing.bin", "does not exist" },
        { "missing.bin", "does not exist" },
        { sized ("vantor_empty.bin", 0), "has 0 bytes; an image has at least 512 and fewer than 2097152" },
        { sized ("vantor_100.bin", 100), "has 100 bytes; an image has at least 512 and fewer than 2097152" },
        { sized ("vantor_3m.bin", 3 * 1024 * 1024), "has 3145728 bytes; an image has at least 512 and fewer than 2097152" },
    };

    for (const auto& [name, reason] : cases)
    {
        SCOPED_TRACE (name);
        const auto run = runCli ({ "flash", "--simulate", "vantor", "--image", pathIn (name), "--record", pathIn ("out.raw") });
        // A tool that hung on the pipe or the endless device would be killed and reported here as
        // not finished.
        ASSERT_TRUE (run.finished);
        EXPECT_EQ (run.exitCode, 1);
        EXPECT_EQ (run.err, "keyloom-cli: " + pathIn (name) + ": Firmware exception!\n    " + reason + "\n");
        EXPECT_FALSE (run.out.contains ("Entering firmware-upgrade mode")) << run.out;
        EXPECT_FALSE (fileIn ("out.raw").exists()) << "nothing was sent, so there is nothing to record";
    }
}

// The record never replaces the image or a folder, and a target it cannot write stops the flash
// before it starts instead of failing a flash that worked.
TEST_F (CliTest, FlashChecksTheRecordBeforeTheUnitHearsAnything)
{
    const auto image = fileIn ("vantor_fw.bin");
    const auto imageBytes = imageOf (1024);
    ASSERT_TRUE (image.replaceWithData (imageBytes.getData(), imageBytes.getSize()));
#if JUCE_WINDOWS
    // Symbolic links need a privilege on Windows; a hard link does not.
    ASSERT_TRUE (::CreateHardLinkW (pathIn ("link.raw").toWideCharPointer(), image.getFullPathName().toWideCharPointer(), nullptr));
#else
    // Writing a record through this link would overwrite the image, so the tool must see that both
    // names lead to one file.
    ASSERT_EQ (::symlink ("vantor_fw.bin", pathIn ("link.raw").toRawUTF8()), 0);
#endif
    const auto emptyFolder = fileIn ("empty");
    ASSERT_TRUE (emptyFolder.createDirectory().wasOk());

    // Naming the image as the record is wrong usage and gives 2. A target that cannot be written
    // is a failure of the run and gives 1.
    const struct
    {
        juce::String record;
        int exitCode;
        juce::String err;
    } cases[] = {
        { image.getFullPathName(), 2, "keyloom-cli: --record names the image that --image reads\n" },
        { pathIn ("link.raw"), 2, "keyloom-cli: --record names the image that --image reads\n" },
        { emptyFolder.getFullPathName(), 1, "keyloom-cli: " + emptyFolder.getFullPathName() + ": Could not write the record\n    is a folder\n" },
        { pathIn ("missing/out.raw"), 1, "keyloom-cli: " + pathIn ("missing/out.raw") + ": Could not write the record\n    is in a folder that does not exist\n" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.record);
        const auto run = runCli ({ "flash", "--simulate", "vantor", "--image", image.getFullPathName(), "--record", c.record });
        ASSERT_TRUE (run.finished);
        EXPECT_EQ (run.exitCode, c.exitCode);
        EXPECT_TRUE (run.err.startsWith (c.err)) << run.err;
        EXPECT_FALSE (run.out.contains ("Entering firmware-upgrade mode")) << run.out;
    }

    // Checked once after the loop, so it covers the direct path and the link together. The image
    // must still be whole, and the empty folder must not have been replaced by a file.
    juce::MemoryBlock imageAfter;
    ASSERT_TRUE (image.loadFileAsData (imageAfter));
    EXPECT_TRUE (imageAfter == imageBytes);
    EXPECT_TRUE (emptyFolder.isDirectory());
}

#if ! JUCE_WINDOWS
// Ctrl+C ends a flash between two packets: the unit gets the reset that brings it back, the
// record holds what was sent, and the exit status says it was interrupted. The first press is
// answered at once; more presses while the packet is sent neither say it again nor kill the tool.
TEST_F (CliTest, CtrlCStopsTheFlashBetweenPacketsAndReleasesTheUnit)
{
    // 128 blocks: the flash takes far longer than the wait for Ctrl+C to be handled.
    const auto image = fileIn ("vantor_64k.bin");
    const auto imageBytes = imageOf (64 * 1024);
    ASSERT_TRUE (image.replaceWithData (imageBytes.getData(), imageBytes.getSize()));
    // The text ends in an ellipsis, three bytes in UTF-8. A juce::String made from a plain char
    // pointer expects ASCII, so the encoding is named.
    const auto notice = juce::String (juce::CharPointer_UTF8 ("Stopping after this packet\xe2\x80\xa6\n"));

    // Both rounds write the same out.raw, so the second also shows that a new record replaces the
    // old one: left-over bytes would not match the expected stream.
    for (int presses : { 1, 3 })
    {
        SCOPED_TRACE (presses);
        const auto run = runCliAndInterrupt ({ "flash", "--simulate", "vantor", "--image", image.getFullPathName(), "--record", pathIn ("out.raw") },
                                             "Installing...",
                                             presses);
        ASSERT_TRUE (run.finished) << run.out;
        // 0 means the tool handled SIGINT and ended by itself. If the signal had killed it, the
        // unit would have been left without its reset.
        EXPECT_EQ (run.endingSignal, 0);
        // 130 is 128 + 2, the usual shell value for a program ended by SIGINT, which is signal 2.
        EXPECT_EQ (run.exitCode, 130);
        EXPECT_TRUE (run.err.startsWith ("keyloom-cli: Interrupted (Ctrl+C): Stopped between two packets\n")) << run.err;
        EXPECT_TRUE (run.out.contains ("Sent the unit the reset command: it is back in normal operation\n")) << run.out;
        EXPECT_FALSE (run.out.contains ("Your firmware has been upgraded!")) << run.out;

        const auto noticeAt = run.out.indexOf (notice);
        EXPECT_GE (noticeAt, 0) << run.out;
        // Searches again from one character past the first notice. Finding nothing shows that it
        // was printed once, however many presses came.
        EXPECT_EQ (run.out.indexOf (noticeAt + 1, notice), -1) << run.out;

        // The record ends with the reset after some whole data packets.
        juce::MemoryBlock recorded;
        ASSERT_TRUE (fileIn ("out.raw").loadFileAsData (recorded));
        const auto packetBytes = (size_t) dataPacketSize * 3;
        // Where the flash stops depends on timing, so the number of blocks is worked out from the
        // record: its size less that of a flash with no data, divided by the bytes of one packet.
        // The division drops a remainder, but a packet cut in half is still found, because the
        // comparison below rebuilds the stream from whole blocks.
        const auto blocks = (int) ((recorded.getSize() - flashStream (imageBytes, 0).getSize()) / packetBytes);
        // Fewer than the image's 128 blocks shows that the flash really was cut short and did not
        // just finish before the signal came.
        EXPECT_LT (blocks, 128);
        EXPECT_TRUE (recordedFlashIs (fileIn ("out.raw"), imageBytes, blocks));
    }
}
#endif

} // namespace keyloom
