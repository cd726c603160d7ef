/*
 * Exercises saving a model's current map to a file and checks three things: the bytes written, the
 * message returned on failure, and what the file system looks like afterwards. The tests share one
 * fixture, which supplies the model, a settings folder and helpers that name or write files in it.
 * Most cases set up a target path, call saveMapping and compare the file with MappingFile::bytesOf
 * or with its old content. Counting the files in the folder then shows whether a temporary file
 * was left behind. Cases that need device names, sharing locks, links, pipes, permission bits or
 * size limits are compiled for one platform family only.
 */
#include "FileTestSupport.h"

#include "BoundValues.h"

#if JUCE_WINDOWS
#include <windows.h>
#else
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace keyloom
{

namespace
{
    using MappingFileSave = MappingFileTest;

    // Edits of a user map in the way the editor makes them, so that a round trip carries more than
    // the factory content.
    void editUserMap (OrbiqPlus& model)
    {
        auto c = [&model] (int id)
        { return model.getControl (id); };

        // Only the two user modes are edited; in any other mode this does nothing and the map is
        // saved as it stands. A failing ASSERT returns from this helper alone, so the calling test
        // carries on with a partly edited map and reports the failure at its end.
        if (model.getCurrentMode() == ControlMode::UserMcp)
        {
            ASSERT_TRUE (model.setType (c (41), 0).wasOk()); // a fader touch sending nothing
            ASSERT_TRUE (model.setChannel (c (65), 3).wasOk());
            ASSERT_TRUE (model.setValue (c (65), 30).wasOk());
            ASSERT_TRUE (model.setVelo (c (65), 9).wasOk());
            ASSERT_TRUE (model.setVelo (c (66), 5).wasOk());
            ASSERT_TRUE (model.setType (c (77), 9).wasOk());
            ASSERT_TRUE (model.setValue (c (86), 12).wasOk());
        }
        else if (model.getCurrentMode() == ControlMode::UserHui)
        {
            ASSERT_TRUE (model.setValue1 (c (1), 5).wasOk());
            ASSERT_TRUE (model.setValue2 (c (1), 0x42).wasOk());
            ASSERT_TRUE (model.setValue (c (1), -1).wasOk());
        }
    }

    // Runs the whole cycle once per mode: select, edit, save, load into a second model, compare. A
    // failing ASSERT ends the test, so the modes after it are not tried in that run.
    TEST_F (MappingFileSave, SavingAndLoadingBackRestoresTheMapOfEveryMode)
    {
        for (int m = 0; m < controlModeCount; ++m)
        {
            auto mode = static_cast<ControlMode> (m);
            SCOPED_TRACE (toText (mode));

            // Saved from a model whose bound buttons show their own entries, as in the editor.
            auto source = OrbiqPlus::createDetached();
            // The mode has to be set first, because editUserMap chooses its edits by the current
            // mode and saveMapping writes the current mode's map.
            source->setCurrentMode (mode);
            applyBoundValues (*source);
            editUserMap (*source);

            auto file = fileNamed (toText (mode) + ".keyloom");
            ASSERT_TRUE (source->saveMapping (file).wasOk());

            // The second model is not told the mode, so the mode, the map and the tables compared
            // below have to come from the file or from its own defaults.
            auto target = OrbiqPlus::createDetached();
            // Taken before the load, so that the modes whose tables are not rebuilt can be
            // compared with the state the target started in.
            const ModelState before (*target);
            auto result = target->loadMapping (file);
            ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();

            EXPECT_EQ (target->getCurrentMode(), mode);
            EXPECT_TRUE (target->getCurrentMap().isEquivalentTo (source->getCurrentMap()));

            // Only the UserMcp table and the knob memory are rebuilt from a file.
            if (mode == ControlMode::UserMcp)
            {
                EXPECT_EQ (target->getMcpTable (mode), source->getMcpTable (mode));
                EXPECT_EQ (target->getKnobMemory(), source->getKnobMemory());
            }
            else
            {
                EXPECT_TRUE (ModelState (*target).tablesEqual (before));
            }
        }
    }

    TEST_F (MappingFileSave, TheFileIsTheMapAsUtf8XmlWrappedAfter60Characters)
    {
        auto file = fileNamed ("mackie.keyloom");
        ASSERT_TRUE (model->saveMapping (file).wasOk());
        // Control 1 shows the wrapping: its attributes up to value take 51 characters, so value1
        // still joins the line; with value1 they take 63, which is past 60, so value2 moves down.
        // It is indented by 13 blanks, being 4 of indentation, 8 for "<control" and 1 blank, which
        // puts it under id.
        auto text = file.loadFileAsString();

        // Attributes move to a new line, under the first one, once those on the line pass 60 characters.
        EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
                                      "<map mode=\"mackie\" name=\"Mackie\" protocol=\"0\">\r\n"
                                      "  <controls>\r\n"
                                      "    <control id=\"1\" kind=\"button\" type=\"note\" chan=\"1\" value=\"0\" value1=\"24\"\r\n"
                                      "             value2=\"24\" velo=\"127\"/>\r\n"
                                      "    <control id=\"2\" "))
            << text.substring (0, 400);
        EXPECT_TRUE (text.endsWith ("velo=\"127\"/>\r\n  </controls>\r\n</map>\r\n")) << text.getLastCharacters (200);
        EXPECT_FALSE (text.containsIgnoreCase ("DOCTYPE"));

        // The text is parsed again because the literal comparisons cover only its beginning and
        // end. parseXML gives a null pointer for text that is not well formed, hence the check
        // before it is used.
        auto xml = juce::parseXML (text);
        ASSERT_NE (xml, nullptr);
        auto* controls = xml->getChildByName ("controls");
        ASSERT_NE (controls, nullptr);
        ASSERT_EQ (controls->getNumChildElements(), 89);

        // Comparing whole arrays fails on a missing, extra or misplaced attribute alike, so a
        // change to the attributes a control is written with has to be made here too.
        const juce::StringArray order { "id", "kind", "type", "chan", "value", "value1", "value2", "velo" };

        for (auto* control : controls->getChildIterator())
        {
            juce::StringArray names;

            for (int i = 0; i < control->getNumAttributes(); ++i)
                names.add (control->getAttributeName (i));

            EXPECT_EQ (names, order) << control->getStringAttribute ("id");
        }
    }

    TEST_F (MappingFileSave, SavingWritesTheCurrentModesMap)
    {
        // Switched away from the mode the model starts in, whose map the test above saves, so a
        // save that ignored the switch would show up as "mackie".
        model->setCurrentMode (ControlMode::Logic);
        auto file = fileNamed ("current.keyloom");
        ASSERT_TRUE (model->saveMapping (file).wasOk());

        auto xml = juce::parseXML (file);
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getStringAttribute ("mode"), "logic");
        EXPECT_EQ (xml->getStringAttribute ("name"), "Logic Pro");
    }

    TEST_F (MappingFileSave, SavingReplacesAnExistingFile)
    {
        auto file = writeText ("old.keyloom", "old content");
        ASSERT_TRUE (model->saveMapping (file).wasOk());

        auto saved = MappingFile::bytesOf (model->getCurrentMap());
        juce::MemoryBlock onDisk;
        // loadFileAsData appends to the block it is given, so the block must be empty for the
        // comparison to hold.
        ASSERT_TRUE (file.loadFileAsData (onDisk));
        EXPECT_EQ (onDisk, saved);
        // The one file counted is the mapping itself. This relies on the fixture putting no other
        // file in the folder.
        EXPECT_EQ (settingsFile.folder.getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file is left";
    }

    TEST_F (MappingFileSave, AFileInAFolderThatDoesNotExistIsNotWritten)
    {
        auto file = settingsFile.folder.getChildFile ("missing").getChildFile ("map.keyloom");

        auto result = model->saveMapping (file);

        EXPECT_EQ (result.getErrorMessage(), "Failed to write mapping file\nis in a folder that does not exist");
        // A save must not create the missing folder as a side effect.
        EXPECT_FALSE (file.getParentDirectory().exists());
    }

    // Only a regular file is replaced: the save would otherwise delete a folder, or put a plain file
    // where a device stood.
    TEST_F (MappingFileSave, AFolderOrADeviceIsLeftUntouched)
    {
        auto folder = fileNamed ("folder.keyloom");
        ASSERT_TRUE (folder.createDirectory().wasOk());

        const std::pair<juce::File, const char*> cases[] = {
            { folder, "is a folder" },
#if JUCE_WINDOWS
            // Device names reach the device in any folder and with any extension.
            { fileNamed ("NUL"), "is not a regular file" },
            { fileNamed ("con.keyloom"), "is not a regular file" },
            { fileNamed ("Com1.keyloom"), "is not a regular file" },
#endif
        };

        for (auto& [file, reason] : cases)
        {
            SCOPED_TRACE (file.getFullPathName());
            EXPECT_EQ (model->saveMapping (file).getErrorMessage(), juce::String ("Failed to write mapping file\n") + reason);
        }

        // The folder must still exist and still be empty, so it was neither replaced nor used as a
        // place for the new file.
        EXPECT_TRUE (folder.isDirectory() && folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0);
        // Zero is right although the folder stands here, because findFiles leaves folders out of
        // the count.
        EXPECT_EQ (settingsFile.folder.getNumberOfChildFiles (juce::File::findFiles), 0) << "nothing is left beside them";
    }

    // A file the user marked read-only, or one another program holds open so that it cannot be
    // replaced, keeps its content and no temporary file stays behind.
    TEST_F (MappingFileSave, AProtectedFileKeepsItsContent)
    {
        const juce::String oldContent ("the mapping saved before");
        auto readOnly = writeText ("read-only.keyloom", oldContent);
        ASSERT_TRUE (readOnly.setReadOnly (true));

        EXPECT_EQ (model->saveMapping (readOnly).getErrorMessage(), "Failed to write mapping file\nis read-only");
        EXPECT_EQ (readOnly.loadFileAsString(), oldContent);
        ASSERT_TRUE (readOnly.setReadOnly (false));

#if JUCE_WINDOWS
        auto held = writeText ("held.keyloom", oldContent);
        {
            // Open as an editor or a spreadsheet holds a file: shared for reading only.
            const auto handle = ::CreateFileW (held.getFullPathName().toWideCharPointer(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
            // CreateFileW reports failure with INVALID_HANDLE_VALUE and not with null. Without
            // this check a failed open would leave the file unlocked and the save below would
            // succeed for the wrong reason.
            ASSERT_NE (handle, INVALID_HANDLE_VALUE);

            // The message is kept so that the handle can be closed before anything is checked; the
            // save itself has to run while the handle is open.
            const auto message = model->saveMapping (held).getErrorMessage();
            ::CloseHandle (handle);

            EXPECT_EQ (message, "Failed to write mapping file\nis open in another program; close it there and try again");
            EXPECT_EQ (held.loadFileAsString(), oldContent);
        }

        ASSERT_TRUE (model->saveMapping (held).wasOk()) << "saved once the other program lets go";
        EXPECT_EQ (held.loadFileAsString(), MappingFile::bytesOf (model->getCurrentMap()).toString());
#endif

        // Only names containing "_temp" are counted, since the files written by this test are
        // still in the folder.
        EXPECT_EQ (settingsFile.folder.getNumberOfChildFiles (juce::File::findFiles, "*_temp*"), 0) << "no temporary file is left";
    }

    TEST_F (MappingFileSave, ANameBeyondAsciiSavesAndLoads)
    {
        // The literal is split after \xbc because a hex escape takes in every hex digit that
        // follows, and the c of "cke" is one. CharPointer_UTF8 is needed as a plain char pointer
        // would not be read as UTF-8.
        auto file = fileNamed (juce::CharPointer_UTF8 ("Br\xc3\xbc"
                                                       "cke \xe2\x80\x94 \xe6\xb7\xb7\xe9\x9f\xb3 \xce\xa9.keyloom"));
        model->setCurrentMode (ControlMode::Logic);
        ASSERT_TRUE (model->saveMapping (file).wasOk());
        ASSERT_TRUE (file.existsAsFile());

        auto target = OrbiqPlus::createDetached();
        const auto result = target->loadMapping (file);

        ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
        EXPECT_EQ (target->getCurrentMode(), ControlMode::Logic);
        EXPECT_TRUE (target->getCurrentMap().isEquivalentTo (model->getCurrentMap()));
    }

#if ! JUCE_WINDOWS
    // Follows links and masks off the file type, leaving the permission, set-id and sticky bits. A
    // failed stat gives 0, which matches none of the modes tested below, so a missing file cannot
    // pass.
    mode_t permissionsOf (const juce::File& file)
    {
        struct stat info = {};

        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? info.st_mode & 07777 : 0;
    }

    // Uses lstat, which describes the link itself; stat would describe its target and fail for a
    // link that dangles or loops.
    bool isLink (const juce::File& file)
    {
        struct stat info = {};

        return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISLNK (info.st_mode);
    }

    // A link to a folder is refused as the folder is; a pipe does not become a plain file.
    TEST_F (MappingFileSave, APipeOrALinkToAFolderIsLeftUntouched)
    {
        auto folder = fileNamed ("folder.keyloom");
        ASSERT_TRUE (folder.createDirectory().wasOk());
        auto pipe = fileNamed ("pipe.keyloom");
        ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
        auto linkToFolder = fileNamed ("link-to-folder.keyloom");
        // A relative link target is resolved from the folder holding the link, not from the
        // working directory, so the bare name reaches the folder created above.
        ASSERT_EQ (::symlink ("folder.keyloom", linkToFolder.getFullPathName().toRawUTF8()), 0);

        // Each case carries its own check of what must remain, as a link to a folder and a pipe
        // are recognised differently. The lambdas capture nothing, which lets them convert to
        // plain function pointers.
        const std::tuple<juce::File, const char*, bool (*) (const juce::File&)> cases[] = {
            { linkToFolder, "is a folder", [] (const juce::File& f)
              { return isLink (f) && f.isDirectory(); } },
            { pipe, "is not a regular file", [] (const juce::File& f)
              {
                  struct stat info = {};
                  return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0 && S_ISFIFO (info.st_mode);
              } },
        };

        for (auto& [file, reason, isUntouched] : cases)
        {
            SCOPED_TRACE (file.getFileName());

            EXPECT_EQ (model->saveMapping (file).getErrorMessage(), juce::String ("Failed to write mapping file\n") + reason);
            EXPECT_TRUE (isUntouched (file));
        }

        EXPECT_EQ (settingsFile.folder.getNumberOfChildFiles (juce::File::findFiles, "*_temp*"), 0) << "no temporary file is left";
    }

    // The link stays and its target takes the mapping; the temporary file goes next to the target,
    // so that the rename stays on the target's file system.
    TEST_F (MappingFileSave, ASaveThroughASymbolicLinkWritesItsTarget)
    {
        auto elsewhere = fileNamed ("elsewhere");
        ASSERT_TRUE (elsewhere.createDirectory().wasOk());
        auto existing = elsewhere.getChildFile ("existing.keyloom");
        ASSERT_TRUE (existing.replaceWithText ("old content"));

        // {link, what it points to as written, the file it reaches}
        const std::tuple<const char*, juce::String, juce::File> cases[] = {
            { "relative.keyloom", "elsewhere/existing.keyloom", existing },
            { "absolute.keyloom", existing.getFullPathName(), existing },
            { "chain.keyloom", "relative.keyloom", existing },
            { "dangling.keyloom", "elsewhere/new.keyloom", elsewhere.getChildFile ("new.keyloom") },
        };

        const auto expected = MappingFile::bytesOf (model->getCurrentMap());

        // The order of the cases matters. "chain.keyloom" points to the link made in the first
        // pass, and "dangling.keyloom" comes last because it adds a second file to the folder,
        // which would upset the count of 1 expected for the others.
        for (auto& [name, pointsTo, reached] : cases)
        {
            SCOPED_TRACE (name);
            auto link = fileNamed (name);
            ASSERT_EQ (::symlink (pointsTo.toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
            // Put back in each pass; otherwise the bytes saved by the first case would still be
            // there and the next ones would pass without writing anything.
            ASSERT_TRUE (existing.replaceWithText ("old content"));

            auto result = model->saveMapping (link);

            ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
            EXPECT_TRUE (isLink (link));
            juce::MemoryBlock onDisk;
            ASSERT_TRUE (reached.loadFileAsData (onDisk));
            EXPECT_EQ (onDisk, expected);
            // Three cases reach existing.keyloom and leave 1 file; the dangling one creates
            // new.keyloom beside it, making 2.
            EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFiles), reached == existing ? 1 : 2) << "no temporary file is left";
        }

        // A link that names itself can never be resolved, so there is no target to write and the
        // save must report that.
        auto loop = fileNamed ("loop.keyloom");
        ASSERT_EQ (::symlink ("loop.keyloom", loop.getFullPathName().toRawUTF8()), 0);
        EXPECT_EQ (model->saveMapping (loop).getErrorMessage(), "Failed to write mapping file\nis a symbolic link that leads nowhere");
        EXPECT_TRUE (isLink (loop));
    }

    TEST_F (MappingFileSave, AReplacedFileKeepsItsPermissionBits)
    {
        // None of these equals 0644, which a newly created file commonly gets under a umask of
        // 022, so bits that were not carried over would be noticed.
        for (mode_t permissions : { 0600, 0640, 0755 })
        {
            // The trace prints the number in decimal: 0600 appears as 384, 0640 as 416 and 0755 as
            // 493.
            SCOPED_TRACE (permissions);
            auto file = writeText ("kept-mode.keyloom", "old content");
            ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), permissions), 0);

            ASSERT_TRUE (model->saveMapping (file).wasOk());

            EXPECT_EQ (permissionsOf (file), permissions);
            // Checks the content as well, because an untouched file would also have kept its bits.
            EXPECT_EQ (file.loadFileAsString(), MappingFile::bytesOf (model->getCurrentMap()).toString());
        }
    }

    // Lets the process write files of at most a few bytes, as on a full disk.
    class ScopedFileSizeLimit
    {
    public:
        explicit ScopedFileSizeLimit (rlim_t bytes)
        {
            getrlimit (RLIMIT_FSIZE, &previous);
            // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets
            // the write fail with an error the save can report, so it has to be in place before
            // the limit is.
            previousHandler = std::signal (SIGXFSZ, SIG_IGN);
            auto limited = previous;
            // Only the soft limit is lowered. The hard limit stays as it was, so the destructor
            // can raise the soft one again without special rights.
            limited.rlim_cur = bytes;
            setrlimit (RLIMIT_FSIZE, &limited);
        }

        // Undoes the constructor in reverse: the limit goes first, so at no point is the low limit
        // active with the default handler back in place.
        ~ScopedFileSizeLimit()
        {
            setrlimit (RLIMIT_FSIZE, &previous);
            std::signal (SIGXFSZ, previousHandler);
        }

    private:
        // Limit and signal handler belong to the whole process, so while an object of this class
        // lives, writes made by any other code are affected too.
        rlimit previous {};
        void (*previousHandler) (int) = nullptr;
    };

    TEST_F (MappingFileSave, AWriteCutShortLeavesTheOldFileIntact)
    {
        const juce::String oldContent ("the mapping saved before");
        auto file = writeText ("kept.keyloom", oldContent);

        // Declared outside the block so that it outlives the limit, which must be lifted before
        // the checks run and may write a report.
        juce::Result result = juce::Result::ok();
        {
            // The old text is 24 bytes and fits, while the map does not: its 89 controls take over
            // 60 characters each, more than 5000 bytes in all. The write therefore starts and
            // breaks off partway.
            const ScopedFileSizeLimit limit (1024);
            result = model->saveMapping (file);
        }

        // Only the beginning is compared, as the text after the colon gives the cause and is left
        // open here.
        EXPECT_TRUE (result.getErrorMessage().startsWith ("Failed to write mapping file\ncould not be written: ")) << result.getErrorMessage();
        EXPECT_EQ (file.loadFileAsString(), oldContent);
        EXPECT_EQ (settingsFile.folder.getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file is left";
    }

#endif

    TEST_F (MappingFileSave, AnInvalidCurrentMapCannotBeSaved)
    {
        // The current mode's map renamed, so that making the mode current finds no map.
        model->getCurrentMap().setProperty (MapIds::mode, "renamed", nullptr);
        model->setCurrentMode (ControlMode::Mackie);
        // Makes sure the setup worked; with a valid map the checks below would test an ordinary
        // save.
        ASSERT_FALSE (model->getCurrentMap().isValid());

        auto file = fileNamed ("none.keyloom");
        // The message lacks the "Failed to write mapping file" line of the other failures, which
        // tells a missing map apart from a path that cannot be written.
        EXPECT_EQ (model->saveMapping (file).getErrorMessage(), "Could not save current mapping to disk");
        EXPECT_FALSE (file.exists());
    }
} // namespace

} // namespace keyloom
