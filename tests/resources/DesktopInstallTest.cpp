/*
 * Installs the built program into a temporary folder and tests the files that arrive there. The
 * fixture runs the install in SetUp, before the test body, and deletes the folder in TearDown, so
 * the tests share no files and need no order among themselves. Outside tools such as
 * desktop-file-validate go through expectSucceeds, which calls run and turns an exit code other
 * than 0 into a test failure that shows the tool's output. Those named without a path must be on
 * the search path.
 */
#include "AboutComponent.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace keyloom
{

// `cmake --install` into a fresh prefix, checked as the desktop would read what it lays out.
namespace
{
    struct ToolRun
    {
        // These values stand when the command could not be started, so expectSucceeds then fails
        // and reports an exit code of -1.
        bool finished = false;
        int exitCode = -1;
        juce::String output;
    };

    ToolRun run (const juce::StringArray& command, int timeoutMs = 60000)
    {
        juce::ChildProcess process;
        ToolRun result;

        if (! process.start (command))
            return result;

        // Reading comes before waiting: it goes on until the command closes its output, so a
        // command that prints a lot cannot stall on a full pipe. The timeout starts to count only
        // after that.
        result.output = process.readAllProcessOutput();
        result.finished = process.waitForProcessToFinish (timeoutMs);
        result.exitCode = (int) process.getExitCode();
        return result;
    }

    // Records a non-fatal failure, so the calling test goes on with its next check.
    void expectSucceeds (const juce::StringArray& command)
    {
        const auto result = run (command);
        EXPECT_TRUE (result.finished && result.exitCode == 0) << command.joinIntoString (" ") << " exited with " << result.exitCode << ":\n"
                                                              << result.output;
    }

    // The value of a key in a desktop entry's main group.
    juce::String desktopValue (const juce::File& entry, const juce::String& key)
    {
        // The first match wins. The "=" in the prefix keeps Icon from matching a longer key, and
        // only the first "=" splits the line: "Exec=Keyloom %f" gives "Keyloom %f". A missing key
        // gives an empty string.
        for (const auto& line : juce::StringArray::fromLines (entry.loadFileAsString()))
            if (line.startsWith (key + "="))
                return line.fromFirstOccurrenceOf ("=", false, false);

        return {};
    }
} // namespace

class DesktopInstall : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // If this fails, GoogleTest skips the test body but still runs TearDown.
        ASSERT_TRUE (prefix.createDirectory().wasOk());
        expectSucceeds ({ KEYLOOM_CMAKE, "--install", KEYLOOM_BUILD_DIR, "--prefix", prefix.getFullPathName() });
    }

    void TearDown() override { prefix.deleteRecursively(); }

    // createTempFile only picks an unused name; SetUp makes the folder. The two members below are
    // built from prefix, so it must stay declared before them.
    const juce::File prefix = juce::File::createTempFile ("keyloom-install");
    const juce::File entry = prefix.getChildFile ("share/applications/com.corvane.Keyloom.desktop");
    const juce::File mimePackage = prefix.getChildFile ("share/mime/packages/keyloom.xml");
};

TEST_F (DesktopInstall, LaysOutTheProgramsAndTheIconThemeSizes)
{
    for (const auto* program : { "bin/Keyloom", "bin/keyloom-cli" })
    {
        // info is read only if stat succeeds. The last bit checked lets users other than the owner
        // and group run the program.
        struct stat info = {};
        EXPECT_TRUE (::stat (prefix.getChildFile (program).getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode)
                     && (info.st_mode & S_IXOTH) != 0)
            << program;
    }

    const auto themeFolder = prefix.getChildFile ("share/icons/hicolor");

    for (const auto size : { 16, 22, 24, 32, 48, 64, 128, 256, 512 })
    {
        SCOPED_TRACE (size);
        const auto icon = themeFolder.getChildFile (juce::String (size) + "x" + juce::String (size) + "/apps/keyloom.png");
        const auto image = juce::ImageFileFormat::loadFrom (icon);
        ASSERT_TRUE (image.isValid()) << icon.getFullPathName();
        EXPECT_EQ (image.getWidth(), size);
        EXPECT_EQ (image.getHeight(), size);

        // Drawn, not blank: the plate covers the middle and leaves the corners clear.
        EXPECT_GT (image.getPixelAt (size / 2, size / 2).getAlpha(), 200);
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    }

    // The loop has found a picture for each of the nine sizes, so a total of nine means that no
    // other file lies in the theme folder.
    juce::Array<juce::File> pictures;
    themeFolder.findChildFiles (pictures, juce::File::findFiles, true);
    EXPECT_EQ (pictures.size(), 9) << "pictures the theme does not use";
}

TEST_F (DesktopInstall, LaysOutTheManualTheCompletionAndThePackageDocuments)
{
    // getSize returns 0 for a missing file too, so one check covers absent and empty files.
    for (const auto* file : { "share/man/man1/keyloom.1.gz",
                              "share/man/man1/Keyloom.1.gz",
                              "share/man/man1/keyloom-cli.1.gz",
                              "share/bash-completion/completions/keyloom-cli",
                              "share/doc/keyloom/copyright",
                              "share/doc/keyloom/changelog.gz" })
        EXPECT_GT (prefix.getChildFile (file).getSize(), 0) << file;
}

// The about box of the installed editor looks for the guide where the installation put it.
TEST_F (DesktopInstall, LaysOutTheUserGuideWhereTheAboutBoxLooks)
{
    const auto guide = prefix.getChildFile ("share/doc/keyloom/user-guide.html");
    EXPECT_EQ (AboutComponent::guideFileFor (prefix.getChildFile ("bin/Keyloom")), guide);
    EXPECT_TRUE (guide.loadFileAsString().contains ("<title>Keyloom User Guide</title>")) << guide.getFullPathName();
}

// Software centres find the program through its AppStream entry, which must name the desktop entry
// that is installed with it.
TEST_F (DesktopInstall, TheAppStreamEntryNamesTheInstalledDesktopEntry)
{
    ASSERT_TRUE (prefix.getChildFile ("share/metainfo/com.corvane.Keyloom.metainfo.xml").existsAsFile());
    // validate-tree takes the root of the installed tree, so it sees the metainfo file and the
    // desktop entry together.
    expectSucceeds ({ "appstreamcli", "validate-tree", "--no-net", prefix.getFullPathName() });
}

TEST_F (DesktopInstall, TheEntryOpensMappingFilesOfTheirOwnType)
{
    ASSERT_TRUE (entry.existsAsFile());
    ASSERT_TRUE (mimePackage.existsAsFile());
    expectSucceeds ({ "desktop-file-validate", entry.getFullPathName() });
    expectSucceeds ({ "xmllint", "--noout", mimePackage.getFullPathName() });

    EXPECT_EQ (desktopValue (entry, "Exec"), "Keyloom %f");
    EXPECT_EQ (desktopValue (entry, "Icon"), "keyloom");
    EXPECT_EQ (desktopValue (entry, "MimeType"), "application/x-keyloom+xml;");

    // The desktop's own database builder reads the package: files ending in .keyloom get the type,
    // which is a kind of XML.
    const auto mimeFolder = prefix.getChildFile ("share/mime");
    // This writes the three files read below into mimeFolder, so it must run before the checks.
    expectSucceeds ({ "update-mime-database", mimeFolder.getFullPathName() });
    EXPECT_TRUE (mimeFolder.getChildFile ("application/x-keyloom+xml.xml").existsAsFile());
    // A globs2 line has a weight before the type, so only the rest is compared; the subclasses
    // line must match as a whole.
    EXPECT_TRUE (mimeFolder.getChildFile ("globs2").loadFileAsString().contains ("application/x-keyloom+xml:*.keyloom"));
    EXPECT_TRUE (juce::StringArray::fromLines (mimeFolder.getChildFile ("subclasses").loadFileAsString()).contains ("application/x-keyloom+xml application/xml"));
}

} // namespace keyloom
