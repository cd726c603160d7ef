/*
 * Drives the model's loadMapping with files built on disk and checks both the answer and what the
 * load did to the model. A typical test copies a mode's map out of the model, changes a few
 * properties, writes it with the fixture's helpers and loads it back. Refused loads are checked by
 * their full message and by a ModelState taken beforehand, which must still compare equal
 * afterwards. Accepted loads are checked in the modes tree, in the User Define (MCP) table and in
 * the knob memory. Where an earlier load or the jog layer could colour the outcome, the test
 * builds its own detached model for each pass.
 */
#include "FileTestSupport.h"

#include <chrono>
#include <cstring>
#include <future>
#include <optional>

#if JUCE_WINDOWS
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace keyloom
{

namespace
{
    using MappingFileLoad = MappingFileTest;

    // The first line of the text expected from a refused load; refusal() puts the part that
    // differs from case to case after it.
    const juce::String loadFailed { "Could not load mapping data" };

    // A refused load's message: the failure, then the file's name and the reason.
    juce::String refusal (const juce::File& file, const juce::String& reason)
    {
        // Only the file's name goes into the text, not its folder, so "map.keyloom" in a missing
        // folder is reported just as it would be in the settings folder.
        return loadFailed + "\n" + file.getFileName() + " " + reason;
    }

    // Gives an empty string for zero times. The callers use it for documents with up to 200000
    // tags, far too long to write out as literals.
    std::string repeated (const std::string& text, int times)
    {
        std::string result;

        for (int i = 0; i < times; ++i)
            result += text;

        return result;
    }

    // The map's content, its place in the tree and the tables are checked separately, because a
    // Logic file has to change the first two and leave the third alone.
    TEST_F (MappingFileLoad, ALogicFileMakesLogicCurrentAndReplacesOnlyTheLogicMap)
    {
        // The copy is deep, so changing it leaves the model's own Logic map as it was until the
        // file is loaded.
        auto logic = copyOfMap (ControlMode::Logic);
        // Without a change the file would equal the map the model already holds, and the
        // comparison after the load would pass even if nothing had been replaced.
        applyChanges (logic, { { 1, "chan", 5 }, { 65, "velo", 10 } });
        auto file = writeMap ("logic.keyloom", logic);
        const ModelState before (*model);
        ASSERT_EQ (before.currentMode, ControlMode::Mackie);

        ASSERT_TRUE (model->loadMapping (file).wasOk());

        auto modes = model->getModesTree();
        EXPECT_EQ (model->getCurrentMode(), ControlMode::Logic);
        EXPECT_EQ (modes["current"].toString(), "logic");
        ASSERT_EQ (modes.getNumChildren(), 5);
        // ValueTree's == asks for the same node, so the current map has to be the tree's own child
        // and not an equal copy of it. Child 1 is Logic's place; the next check compares the
        // content.
        EXPECT_EQ (model->getCurrentMap(), modes.getChild (1));
        EXPECT_TRUE (modes.getChild (1).isEquivalentTo (logic));

        for (auto m : { 0, 2, 3, 4 })
            EXPECT_TRUE (modes.getChild (m).isEquivalentTo (before.modes.getChild (m))) << "map " << m;

        // tablesEqual is used instead of ==, because the modes, the current map and the current
        // mode were meant to change here.
        EXPECT_TRUE (ModelState (*model).tablesEqual (before)) << "a Logic file changes no table";
    }

    // Many attributes, each with its own name, on the root element.
    std::string manyAttributes (int count)
    {
        // XML forbids the same attribute twice on one element, so the numbering keeps the text
        // well formed and leaves the count as the only reason to refuse it. A count of 2 gives
        // <map a0="" a1=""/>.
        std::string result = "<map";

        for (int i = 0; i < count; ++i)
            result += " a" + std::to_string (i) + "=\"\"";

        return result + "/>";
    }

    // Malformed text, documents too big in one dimension and well-formed XML of another kind each
    // have their own reason, so the exact message shows which check stopped the file.
    TEST_F (MappingFileLoad, FilesThatAreNotMappingsFailWithTheReasonAndChangeNothing)
    {
        // Each row is a name, the file's bytes and the expected reason. The bytes are a
        // std::string because the binary row starts with a zero byte, which would end a plain C
        // string at once; its explicit length of 10 counts four raw bytes and the six of <map/>.
        const std::tuple<const char*, std::string, const char*> contents[] = {
            { "text", "this is not a mapping", "is not XML" },
            { "empty", "", "is empty" },
            { "cut off in a tag", "<?xml version=\"1.0\"?>\n<map mode=\"logic\"", "is not XML" },
            { "unclosed", "<map mode=\"logic\"><controls>", "is not XML" },
            { "text after the document", "<map mode=\"logic\"/>\nmore", "is not XML" },
            { "processing instruction before text", "<map mode=\"logic\"><?x?>a</map>", "is not XML" }, // hangs the parser
            { "document type", "<!DOCTYPE map [<!ENTITY c \"<controls/>\">]><map mode=\"logic\">&c;</map>", "is not XML" },
            // overflows the parser's stack
            { "nested 100000 deep", "<map>" + repeated ("<a>", 100000) + repeated ("</a>", 100000) + "</map>", "nests elements more than 8 levels deep" },
            // After an illegal character the parser ends the tag and reads on as text.
            { "processing instruction after a broken tag", "<map mode=\"logic\"><a x=\"1\" ~<?x?>~ /></map>", "is not XML" },
            { "elements after a broken tag", "<map mode=\"logic\"><a ~\"" + repeated ("<b>", 200000) + "\"/></map>", "is not XML" },
            { "binary", std::string ("\x00\x01\xff\xfe<map/>", 10), "is not XML" },
            { "a UTF-8 byte-order mark alone", "\xef\xbb\xbf", "is not XML" }, // JUCE's decoding reads past it
            // The parser's time grows with the square of the attributes of one element: 1.4 s here.
            { "80000 attributes", manyAttributes (80000), "has more than 64 attributes on one element" },
            { "65 attributes", manyAttributes (65), "has more than 64 attributes on one element" },
            { "100000 elements", "<map><controls>" + repeated ("<control/>", 100000) + "</controls></map>", "has more than 4096 elements" },
            // XML that is no mapping would load as a map whose every control sends its default.
            { "another root", "<foo><bar/></foo>", "holds no mapping: its root element is <foo>, not <map>" },
            { "a map of another name", "<mapping mode=\"logic\"><controls/></mapping>", "holds no mapping: its root element is <mapping>, not <map>" },
            { "a map without controls", "<map mode=\"logic\"/>", "holds no mapping: its <map> has no <controls>" },
        };

        for (auto& [name, content, reason] : contents)
        {
            SCOPED_TRACE (name);
            // The row's name becomes the file's name and so turns up in the expected message. The
            // size is passed along so that zero bytes and the byte-order mark reach the disk
            // unchanged.
            auto file = writeBytes (juce::String (name) + ".keyloom", content.data(), content.size());
            const ModelState before (*model);

            EXPECT_EQ (model->loadMapping (file).getErrorMessage(), refusal (file, reason));
            EXPECT_TRUE (ModelState (*model) == before);
        }
    }

    // What a well-formed file may hold beyond a mapping's own content.
    TEST_F (MappingFileLoad, FilesUpToTheBoundsLoad)
    {
        // This is the accepting side of the limits: 65 attributes on one element are refused in
        // the test above, 64 must pass. The loop adds 56 extras, extra0 to extra55, which leaves
        // eight of the 64 for the control's own properties.
        auto map = copyOfMap (ControlMode::Logic);
        auto controls = map.getChildWithName (MapIds::controls);

        // 64 attributes on one control, and 4096 elements in all with the root and "controls".
        for (int i = 0; i < 64 - 8; ++i)
            controlById (map, 1).setProperty ("extra" + juce::String (i), i, nullptr);

        // Fills "controls" up to 4094 children, which makes 4096 elements with the two around
        // them. The sum holds only while no child has children of its own.
        while (controls.getNumChildren() < 4096 - 2)
            controls.appendChild (juce::ValueTree ("spare"), nullptr);

        auto result = model->loadMapping (writeMap ("bounds.keyloom", map));

        ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
        // Equality with the written map also shows that unknown attributes and "spare" elements
        // are kept by the load, not dropped.
        EXPECT_TRUE (model->getCurrentMap().isEquivalentTo (map));
    }

    // A pipe or a device would block or never end; only a regular file of at most 1 MiB is read.
    TEST_F (MappingFileLoad, OnlyARegularFileOfAtMost1MiBIsRead)
    {
        // A mapping and blanks after it, of exactly 1 MiB.
        auto largest = MappingFile::bytesOf (copyOfMap (ControlMode::Logic));
        // The old size has to be read before the block grows, since it marks where the blanks
        // begin. The mapping itself must be smaller than 1 MiB, or the length passed to memset
        // would wrap round.
        const auto mappingSize = largest.getSize();
        largest.setSize (1024 * 1024);
        // Growing a MemoryBlock leaves the new bytes undefined. Blanks are allowed after an XML
        // document's root element, so the padded file is still a valid mapping.
        std::memset (static_cast<char*> (largest.getData()) + mappingSize, ' ', largest.getSize() - mappingSize);

        // One more blank gives 1048577 bytes, so this file differs from the accepted one in
        // nothing but its size.
        auto tooLarge = largest;
        tooLarge.append (" ", 1);
        const auto fifo = fileNamed ("pipe.keyloom");

#if JUCE_WINDOWS
        // A file another program opened without sharing it.
        const auto held = writeMap ("held.keyloom", copyOfMap (ControlMode::Logic));
        // A share mode of 0 makes any other attempt to open the file fail for as long as this
        // handle is open.
        const auto heldHandle = ::CreateFileW (held.getFullPathName().toWideCharPointer(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        // Checked before the unique_ptr takes the handle: INVALID_HANDLE_VALUE is not null, so the
        // deleter would be called on it too.
        ASSERT_NE (heldHandle, INVALID_HANDLE_VALUE);
        // Keeps the handle open until the test ends; closed any earlier, the "held" row would find
        // an ordinary readable file.
        const std::unique_ptr<void, decltype (&::CloseHandle)> closer (heldHandle, &::CloseHandle);
#else
        // Opening a named pipe for reading blocks until someone opens it for writing, and nobody
        // does here. A load that opened it without looking at its kind first would therefore never
        // return.
        ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
#endif

        const std::tuple<const char*, juce::File, const char*> cases[] = {
            { "missing", fileNamed ("missing.keyloom"), "does not exist" },
            { "in a missing folder", fileNamed ("missing").getChildFile ("map.keyloom"), "does not exist" },
            { "folder", settingsFile.folder, "is a folder" },
#if JUCE_WINDOWS
            { "console device", fileNamed ("CON"), "is not a regular file" },
            { "device name with an extension", fileNamed ("nul.keyloom"), "is not a regular file" },
            { "console input device", juce::File ("\\\\.\\CONIN$"), "is not a regular file" },
            { "held without sharing", held, "is open in another program; close it there and try again" },
#else
            { "endless device", juce::File ("/dev/zero"), "is not a regular file" },
            { "named pipe", fifo, "is not a regular file" },
#endif
            { "1 MiB + 1 byte", writeBytes ("large.keyloom", tooLarge.getData(), tooLarge.getSize()), "is larger than 1 MiB" },
        };

        for (auto& [name, file, reason] : cases)
        {
            SCOPED_TRACE (name);
            // Taken before the worker starts, and compared only after its result has been fetched,
            // so the two threads do not use the model at the same time.
            const ModelState before (*model);

            // Bounded, so that a load that waits for a writer fails the test instead of hanging it.
            auto load = std::async (std::launch::async, [this, file = file]
                                    { return model->loadMapping (file).getErrorMessage(); });

            // The future of std::async waits for its task when it is destroyed. Leaving the test
            // while the load still hangs on the pipe would therefore block right there, which is
            // why the pipe is opened for writing before the failure returns.
            if (load.wait_for (std::chrono::seconds (20)) != std::future_status::ready)
            {
                // Opening the pipe for writing lets a reader blocked in open() go on.
                const juce::FileOutputStream writer (fifo);
                FAIL() << "the load did not return";
            }

            // get() waits for the worker to finish, so it has to stay ahead of the look at the
            // model that follows.
            EXPECT_EQ (load.get(), refusal (file, reason));
            EXPECT_TRUE (ModelState (*model) == before);
        }

        // The largest accepted size, tried last because this load changes the model while the rows
        // above compare it with its earlier state.
        auto result = model->loadMapping (writeBytes ("largest.keyloom", largest.getData(), largest.getSize()));
        ASSERT_TRUE (result.wasOk()) << "exactly 1 MiB: " << result.getErrorMessage();
        EXPECT_EQ (model->getCurrentMode(), ControlMode::Logic);
    }

    // The parser's text elements have no place in a value tree; comments and text are skipped.
    TEST_F (MappingFileLoad, CommentsAndTextInAFileAreIgnored)
    {
        auto logic = copyOfMap (ControlMode::Logic);
        auto text = MappingFile::bytesOf (logic).toString();
        // String::replace does nothing when its text is not found, so these tags must match the
        // way MappingFile writes them. The control inside the CDATA has channel 99, outside 1..16:
        // read as an element, it would get the whole file refused.
        text = text.replace ("?>", "?>\r\n<!-- saved by hand -->")
                   .replace ("<controls>", "<controls>some text<![CDATA[<control id=\"1\" chan=\"99\"/>]]><!-- <control/> -->")
                   .replace ("</map>", "</map>\r\n<!-- end -->");

        auto result = model->loadMapping (writeText ("commented.keyloom", text));

        ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
        EXPECT_TRUE (model->getCurrentMap().isEquivalentTo (logic));
    }

    // A "mode" that names no mode exactly is read as Mackie; the map then names its mode exactly, so
    // the tree keeps five maps and the current map stays valid however often such files are loaded.
    TEST_F (MappingFileLoad, AMapIsStoredUnderTheExactNameOfTheModeItWasReadAs)
    {
        // Blanks around a name do not count, but its case does: " usrdef-hui\t" is still the Hui
        // user mode, while "Logic" falls back to Mackie. No value at all and an empty text are
        // separate rows, since the attribute is missing in one and present in the other.
        const std::pair<std::optional<const char*>, ControlMode> cases[] = {
            { std::nullopt, ControlMode::Mackie },
            { "MACKIE", ControlMode::Mackie },
            { "  mackie  ", ControlMode::Mackie },
            { "Logic", ControlMode::Mackie },
            { "pro tools", ControlMode::Mackie },
            { "", ControlMode::Mackie },
            { " usrdef-hui\t", ControlMode::UserHui },
        };

        // Listed in the order of the ControlMode values, which is also the order of the tree's
        // children; the expected mode is used below as an index into both.
        const juce::StringArray modeTexts { "mackie", "logic", "pro-tools", "usrdef-mcp", "usrdef-hui" };

        for (auto& [modeText, expected] : cases)
        {
            SCOPED_TRACE (modeText.value_or ("(no mode)"));
            // A new model for each row, so that a mode left by the row before cannot pass for the
            // one this file should give.
            auto fresh = OrbiqPlus::createDetached();

            // A Logic map under another name, with a mark to find it by.
            auto map = copyOfMap (ControlMode::Logic);
            map.removeProperty (MapIds::mode, nullptr);
            // A protocol that contradicts the mode: the check on getProtocol expects what
            // protocolOf gives for the mode that was read, whatever the file states.
            map.setProperty (MapIds::protocol, 7, nullptr);

            if (modeText.has_value())
                map.setProperty (MapIds::mode, *modeText, nullptr);

            applyChanges (map, { { 1, "chan", 7 } });
            auto file = writeMap ("renamed.keyloom", map);

            // The second load meets a tree that has already taken the file's map once. A map added
            // instead of replaced would show as a sixth child, and one kept under the file's own
            // text as a wrong name in the list.
            for (int load = 1; load <= 2; ++load)
            {
                SCOPED_TRACE ("load " + std::to_string (load));
                ASSERT_TRUE (fresh->loadMapping (file).wasOk());

                auto modes = fresh->getModesTree();
                ASSERT_EQ (modes.getNumChildren(), 5);

                juce::StringArray texts;

                for (auto child : modes)
                    texts.add (child["mode"].toString());

                EXPECT_EQ (texts, modeTexts);

                auto index = static_cast<int> (expected);
                EXPECT_EQ (fresh->getCurrentMode(), expected);
                EXPECT_EQ (fresh->getCurrentMap(), modes.getChild (index));
                EXPECT_EQ (modes["current"].toString(), modeTexts[index]);
                EXPECT_EQ (fresh->getProtocol(), (int) protocolOf (expected));
                // Channel 7 is the mark set above; it shows that the current map came from the
                // file and is not the one that stood in this place before.
                EXPECT_EQ ((int) controlById (fresh->getCurrentMap(), 1)["chan"], 7);
            }
        }
    }

    // Every value a table or a transfer record would take must fit its byte; a file that holds one
    // that does not is refused whole, and the model stays exactly as it was.
    TEST_F (MappingFileLoad, AFileWithAValueThatCannotBeRepresentedIsRefused)
    {
        // The value is a juce::var so that a row can hold text just as a file would, or a binary
        // block. The reason is only the last part of the message, after the words common to all
        // rows.
        struct Case
        {
            ControlMode mode;
            int id;
            const char* property;
            juce::var value;
            const char* reason;
        };

        // The bounds are 1..16 for a channel and 0..127 for data, with -1 also allowed for "value"
        // in the Hui modes. Rows sit just outside a bound where they can, such as 0 and 17 for
        // "chan". Text that is not wholly a number is refused, not read up to its first odd
        // character: "12x" does not become 12.
        const Case cases[] = {
            { ControlMode::UserMcp, 1, "chan", "0", "control 1: \"chan\" 0 is outside 1..16" },
            { ControlMode::UserMcp, 5, "chan", "17", "control 5: \"chan\" 17 is outside 1..16" },
            { ControlMode::Mackie, 65, "chan", "99", "control 65: \"chan\" 99 is outside 1..16" },
            { ControlMode::UserMcp, 65, "value", "300", "control 65: \"value\" 300 is outside 0..127" },
            // "no matching pair" exists only in the Hui modes
            { ControlMode::UserMcp, 65, "value", "-1", "control 65: \"value\" -1 is outside 0..127" },
            { ControlMode::UserMcp, 65, "velo", "-5", "control 65: \"velo\" -5 is outside 0..127" },
            { ControlMode::Logic, 77, "velo", "128", "control 77: \"velo\" 128 is outside 0..127" },
            { ControlMode::UserMcp, 5, "chan", "abc", "control 5: \"chan\" is not a whole number" },
            { ControlMode::UserMcp, 5, "chan", "", "control 5: \"chan\" is not a whole number" },
            { ControlMode::UserMcp, 5, "value", "12x", "control 5: \"value\" is not a whole number" },
            { ControlMode::UserMcp, 5, "value", "1.5", "control 5: \"value\" is not a whole number" },
            // reads as 1 once wrapped
            { ControlMode::UserMcp, 5, "value", "4294967297", "control 5: \"value\" is not a whole number" },
            // a "base64:" attribute
            { ControlMode::UserMcp, 5, "chan", juce::MemoryBlock ("\x05", 1), "control 5: \"chan\" is not a whole number" },
            { ControlMode::ProTools, 1, "value1", "128", "control 1: \"value1\" 128 is outside 0..127" },
            { ControlMode::UserHui, 1, "value2", "-3", "control 1: \"value2\" -3 is outside 0..127" },
            { ControlMode::UserHui, 65, "value", "-2", "control 65: \"value\" -2 is outside -1..127" },
            { ControlMode::ProTools, 1, "value", "300", "control 1: \"value\" 300 is outside -1..127" },
            // no control of the surface, still a child of "controls"
            { ControlMode::UserMcp, 200, "chan", "99", "control 200: \"chan\" 99 is outside 1..16" },
        };

        // Starting in a user mode lets a refused Mackie, Logic or Hui file show up if it switches
        // the mode all the same.
        model->setCurrentMode (ControlMode::UserMcp);
        // One snapshot serves all rows, because none of them may change the model. The maps copied
        // in the loop rely on that too: each starts from the untouched map of its mode.
        const ModelState before (*model);

        for (auto& c : cases)
        {
            SCOPED_TRACE (toText (c.mode) + " control " + juce::String (c.id) + " " + c.property + "=" + c.value.toString());
            auto map = copyOfMap (c.mode);
            auto control = controlById (map, c.id);

            // Control 200 has no entry in the map, and a property cannot be set on an invalid
            // tree, so an entry is made and appended first.
            if (! control.isValid())
            {
                control = juce::ValueTree (MapIds::control);
                control.setProperty (MapIds::id, c.id, nullptr);
                map.getChildWithName (MapIds::controls).appendChild (control, nullptr);
            }

            control.setProperty (c.property, c.value, nullptr);
            auto file = writeMap ("bad.keyloom", map);

            EXPECT_EQ (model->loadMapping (file).getErrorMessage(), refusal (file, "holds a value the unit cannot take: " + juce::String (c.reason)));
            EXPECT_TRUE (ModelState (*model) == before);
        }

        // A child without a usable id is named by its place.
        auto map = copyOfMap (ControlMode::UserMcp);
        // The id is a text, so the message falls back to the place, counted from 1. The map
        // already has 89 controls, which makes the appended one entry 90.
        juce::ValueTree control ("control");
        control.setProperty (MapIds::id, "first", nullptr).setProperty (MapIds::velo, 128, nullptr);
        map.getChildWithName (MapIds::controls).appendChild (control, nullptr);

        const auto unnamed = writeMap ("unnamed.keyloom", map);
        EXPECT_EQ (model->loadMapping (unnamed).getErrorMessage(), refusal (unnamed, "holds a value the unit cannot take: entry 90 of \"controls\": \"velo\" 128 is outside 0..127"));
        EXPECT_TRUE (ModelState (*model) == before);
    }

    TEST_F (MappingFileLoad, ValuesAtTheEdgesOfTheirRangesLoad)
    {
        // Each row gives the text written to the file and the number expected back.
        const std::tuple<ControlMode, int, const char*, const char*, int> cases[] = {
            { ControlMode::UserHui, 1, "value", "-1", -1 },
            { ControlMode::ProTools, 77, "value", "-1", -1 },
            { ControlMode::UserMcp, 1, "chan", "16", 16 },
            { ControlMode::UserMcp, 65, "value", "0127", 127 },
            { ControlMode::UserMcp, 65, "velo", "0", 0 },
            { ControlMode::UserHui, 1, "value1", "127", 127 },
        };

        for (auto& [mode, id, property, text, expected] : cases)
        {
            SCOPED_TRACE (toText (mode) + " " + property + "=" + text);
            // The copy comes from the model that took the rows before, so the later User Define
            // (MCP) rows still carry control 1's channel 16. Every earlier row must therefore be a
            // valid value.
            auto map = copyOfMap (mode);
            applyChanges (map, { { id, property, text } });

            auto result = model->loadMapping (writeMap ("edge.keyloom", map));

            ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
            // A var compares a number with a text by its text form, so "0127" kept as written
            // would not equal 127. That row shows that the load stores the number itself.
            EXPECT_EQ (controlById (model->getCurrentMap(), id)[property], juce::var (expected));
        }
    }

    TEST_F (MappingFileLoad, AUserMcpFileRewritesTheUserMcpTable)
    {
        struct Case
        {
            int id;
            const char* type;
            int chan, value, velo;
            int slot;
            // Kind of message, status byte, data1 and data2. In every row the kind is the high
            // half of the status byte.
            McpEntry expected;
        };

        // A MIDI status byte holds the kind in its high half and the channel less one in its low
        // half: "cc" on channel 16 gives 0xB0 + 15 = 0xBF, and "pitch" on channel 9 gives 0xE0 + 8
        // = 0xE8. The slots follow no single offset from the ids: control 1 goes to 25, but
        // control 75 to 47.
        const Case cases[] = {
            { 1, "cc", 16, 7, 1, 25, { 0xB, 0xBF, 7, 1 } },
            { 77, "pitch", 9, 0, 0, 90, { 0xE, 0xE8, 0, 0 } },
            { 41, "null", 3, 104, 100, 81, { 0, 0x02, 104, 100 } }, // no type, the channel kept
            { 65, "whatever", 2, 16, 64, 71, { 9, 0x91, 16, 64 } }, // an unknown type reads as a note
            { 75, "note", 1, 101, 127, 47, { 9, 0x90, 101, 127 } },
        };

        auto map = copyOfMap (ControlMode::UserMcp);

        for (auto& c : cases)
            applyChanges (map, { { c.id, "type", c.type }, { c.id, "chan", c.chan }, { c.id, "value", c.value }, { c.id, "velo", c.velo } });

        ASSERT_TRUE (model->loadMapping (writeMap ("user.keyloom", map)).wasOk());

        for (auto& c : cases)
            EXPECT_EQ (userMcpEntry (c.slot), c.expected) << "control " << c.id;

        // The other two tables must still be the factory's, so the file's entries went to the user
        // table alone.
        EXPECT_EQ (model->getMcpTable (ControlMode::Mackie), factoryMcpTable());
        EXPECT_EQ (model->getMcpTable (ControlMode::Logic), factoryMcpTable());
    }

    TEST_F (MappingFileLoad, MissingControlsAndPropertiesReadAsTheirDefaults)
    {
        // The entry of control 6 on channel 5 first, to see the default channel arrive.
        model->setCurrentMode (ControlMode::UserMcp);
        ASSERT_TRUE (model->setChannel (model->getControl (6), 5).wasOk());
        // Makes sure the slot really holds channel 5 (0x90 + 4) before the load; otherwise the
        // 0x90 expected at the end might have been there from the start.
        ASSERT_EQ (userMcpEntry (30).status, 0x94);

        auto map = copyOfMap (ControlMode::UserMcp);
        auto controls = map.getChildWithName (MapIds::controls);
        // Control 5 is removed altogether, while control 6 keeps its entry and loses three
        // properties. Both must end up as a note on channel 1 with data2 127; the missing control
        // also gets data1 0.
        controls.removeChild (controlById (map, 5), nullptr);

        auto six = controlById (map, 6);
        for (auto* property : { "type", "chan", "velo" })
            six.removeProperty (property, nullptr);
        // A property that is present must still be read next to the missing ones, so 40 has to
        // arrive together with the defaults.
        six.setProperty (MapIds::value, 40, nullptr);

        auto result = model->loadMapping (writeMap ("partial.keyloom", map));

        ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
        EXPECT_EQ (userMcpEntry (29), (McpEntry { 9, 0x90, 0, 127 })) << "control 5, missing";
        EXPECT_EQ (userMcpEntry (30), (McpEntry { 9, 0x90, 40, 127 })) << "control 6, without type, chan and velo";
    }

    // The jog wheel's message lands in slots 80 and 79 whatever jog layer is being edited; the ids
    // 86..89 fill the jog-layer slots.
    TEST_F (MappingFileLoad, TheJogWheelLoadsIntoItsOwnSlotsInEveryJogLayer)
    {
        auto map = copyOfMap (ControlMode::UserMcp);
        applyChanges (map, {
                               { 73, "type", "cc" },
                               { 73, "chan", 2 },
                               { 73, "value", 61 },
                               { 73, "velo", 5 }, //
                               { 74, "type", "cc" },
                               { 74, "chan", 2 },
                               { 74, "value", 62 },
                               { 74, "velo", 6 }, //
                               { 86, "value", 1 },
                               { 87, "value", 2 },
                               { 88, "value", 3 },
                               { 89, "value", 4 },
                           });
        auto file = writeMap ("jog.keyloom", map);

        // The pairs do not follow the ids: 73 goes to slot 80 and 74 to 79, and controls 86 and 87
        // lie above 88 and 89. The first two are controllers on channel 2, hence 0xB1. The other
        // four had only their value changed, so they keep the note, channel and velocity of the
        // copied map.
        const std::pair<int, McpEntry> expected[] = {
            { 80, { 0xB, 0xB1, 61, 5 } },
            { 79, { 0xB, 0xB1, 62, 6 } },
            { 69, { 9, 0x90, 1, 127 } },
            { 70, { 9, 0x90, 2, 127 } },
            { 67, { 9, 0x90, 3, 127 } },
            { 68, { 9, 0x90, 4, 127 } },
        };

        std::optional<McpTable> layer0Table;

        for (int layer = 0; layer < jogLayerCount; ++layer)
        {
            SCOPED_TRACE ("jog layer " + std::to_string (layer));
            auto fresh = OrbiqPlus::createDetached();
            // The layer has to be set before the load, since the load is what must not depend on
            // it.
            fresh->getEditorState().jogLayer = layer;

            ASSERT_TRUE (fresh->loadMapping (file).wasOk());

            const auto& table = fresh->getMcpTable (ControlMode::UserMcp);

            for (auto& [slot, entry] : expected)
                EXPECT_EQ (table[(size_t) slot], entry) << "slot " << slot;

            if (! layer0Table.has_value())
                layer0Table = table;

            // The first pass compares the table with itself. From the second on this covers the
            // whole table, including slots that "expected" does not list.
            EXPECT_EQ (table, *layer0Table) << "the same table in every layer";
        }
    }

    // The data2 of a control-change knob or jog message is remembered for its controller column.
    TEST_F (MappingFileLoad, AUserMcpFileSetsTheKnobMemory)
    {
        // The memory is kept by control and data1 together. Knob 1 remembers 5 for controller 16,
        // yet knob 2 still answers 64 for the same controller, the value given for a pair nothing
        // was stored under. Control 74 is a note with 8, so the 7 expected for it can only come
        // from control 73, whose column it shares.
        auto map = copyOfMap (ControlMode::UserMcp);
        applyChanges (map, {
                               { 65, "type", "cc" },
                               { 65, "value", 16 },
                               { 65, "velo", 5 }, //
                               { 66, "type", "cc" },
                               { 66, "value", 30 },
                               { 66, "velo", 9 }, //
                               { 67, "type", "note" },
                               { 67, "value", 18 },
                               { 67, "velo", 11 }, //
                               { 73, "type", "cc" },
                               { 73, "value", 60 },
                               { 73, "velo", 7 }, //
                               { 74, "type", "note" },
                               { 74, "value", 60 },
                               { 74, "velo", 8 },
                           });
        auto file = writeMap ("knobs.keyloom", map);

        // {control, data1, remembered data2}
        const std::tuple<int, int, int> expected[] = {
            { 65, 16, 5 },
            { 66, 30, 9 },
            { 66, 16, 64 },
            { 67, 18, 64 }, // a note is not remembered
            { 73, 60, 7 }, // the jog wheel shares the last pair with every other control
            { 74, 60, 7 },
        };

        for (auto layer : { 0, 2 })
        {
            SCOPED_TRACE ("jog layer " + std::to_string (layer));
            // Values remembered in the first pass would satisfy the second one without any load,
            // so each layer gets a model of its own.
            auto fresh = OrbiqPlus::createDetached();
            fresh->getEditorState().jogLayer = layer;

            ASSERT_TRUE (fresh->loadMapping (file).wasOk());

            for (auto& [id, data1, data2] : expected)
                EXPECT_EQ (fresh->getKnobMemory().get (id, data1), data2) << "control " << id << ", data1 " << data1;
        }
    }
} // namespace

} // namespace keyloom
