#include "CloseRequest.h"
#include "EditorProgramGui.h"

#include "BoundValues.h"
#include "MapTree.h"
#include "OrbiqPlus.h"

namespace keyloom
{

// Mapping files named when the program starts, by the desktop or in a terminal.
namespace
{
    // The UserHui map as the editor holds it after start-up, with the first byte of control 9 changed
    // when value1 is given; as XML, the form the settings file keeps. Saved to the file when one is
    // given.
    std::unique_ptr<juce::XmlElement> userHuiMap (std::optional<int> value1, const juce::File& file = {})
    {
        auto model = OrbiqPlus::createDetached();
        model->setCurrentMode (ControlMode::UserHui);
        model->refreshProtocol();
        applyBoundValues (*model);

        if (value1.has_value())
        {
            EXPECT_TRUE (model->setValue1 (model->getControl (9), *value1).wasOk());
        }

        if (file != juce::File())
        {
            EXPECT_TRUE (model->saveMapping (file).wasOk());
        }

        return model->getCurrentMap().createXml();
    }
} // namespace

class OpenFileProgramGui : public KeyloomProgramGui
{
protected:
    void SetUp() override
    {
        KeyloomProgramGui::SetUp();
        mappingFile = folder.getChildFile ("user-hui.keyloom");
        userHuiMap (5, mappingFile);
    }

    // The map of the settings the program wrote at exit, for the mode they name as current.
    std::unique_ptr<juce::XmlElement> currentMapAtExit (const juce::String& expectedMode)
    {
        juce::PropertiesFile settings (settingsFile, settingsOptions (true));
        auto modes = settings.getXmlValue ("modes");

        if (modes == nullptr)
            return nullptr;

        EXPECT_EQ (modes->getStringAttribute ("current"), expectedMode);
        auto* map = modes->getChildByAttribute ("mode", expectedMode);
        return map != nullptr ? std::make_unique<juce::XmlElement> (*map) : nullptr;
    }

    void expectCurrentMapAtExit (const juce::XmlElement& expected)
    {
        auto map = currentMapAtExit (expected.getStringAttribute ("mode"));
        ASSERT_NE (map, nullptr);
        EXPECT_TRUE (map->isEquivalentTo (&expected, false)) << map->toString() << "\nexpected\n"
                                                             << expected.toString();
    }

    juce::File mappingFile;
};

TEST_F (OpenFileProgramGui, LoadsTheFileNamedOnTheCommandLine)
{
    // A path relative to the folder the program starts in.
    auto& keyloom = startKeyloom ("start with a file", { "user-hui.keyloom" });
    const auto window = waitForWindow (keyloom);
    ASSERT_TRUE (window.isNotEmpty());

    quitWithEscape (window, keyloom);
    expectCurrentMapAtExit (*userHuiMap (5));
}

// Taking the load back leaves edits that were neither saved nor sent: Escape and the close button
// ask before quitting.
TEST_F (OpenFileProgramGui, CtrlZInTheWindowTakesTheLoadBackAndQuittingThenAsks)
{
    auto& keyloom = startKeyloom ("undo the load", { mappingFile.getFullPathName() });
    const auto window = waitForWindow (keyloom);
    ASSERT_TRUE (window.isNotEmpty());

    // Without a window manager a click gives the window the keyboard focus.
    clickAt (window, { 5, 5 });
    pressKey (window, "ctrl+z");
    pressKey (window, "Escape");
    answerBox ("Quit Keyloom", keyloom, "Escape");
    juce::Thread::sleep (settleMs);
    ASSERT_TRUE (keyloom.isRunning()) << "Cancel quit";

    ASSERT_TRUE (sendCloseRequest ((unsigned long) window.getLargeIntValue()));
    const auto box = waitForDialog ("Quit Keyloom", keyloom);
    ASSERT_TRUE (box.isNotEmpty());

    // "Quit without saving", the middle one of the three buttons along the box's bottom edge.
    const auto size = geometryOf (box);
    EXPECT_TRUE (waitUntil ([&]
                            {
                                clickAt (box, { size.getWidth() / 2, size.getHeight() - 25 });
                                return keyloom.waitForExit (500); },
                            exitTimeoutMs));
    expectCleanExit (keyloom);
    expectCurrentMapAtExit (*userHuiMap (std::nullopt));
}

TEST_F (OpenFileProgramGui, AFileThatCannotBeLoadedIsReportedAsLoadFileReportsIt)
{
    auto& keyloom = startKeyloom ("start with a missing file", { "missing.keyloom" });
    const auto window = waitForWindow (keyloom);
    ASSERT_TRUE (window.isNotEmpty());

    answerBox ("Load Mapping", keyloom);
    quitWithEscape (window, keyloom);
    EXPECT_NE (currentMapAtExit ("mackie"), nullptr);
}

TEST_F (OpenFileProgramGui, ASecondStartHandsItsFileToTheRunningEditor)
{
    auto& first = startKeyloom ("first");
    const auto window = waitForWindow (first);
    ASSERT_TRUE (window.isNotEmpty());

    // Named from another folder, so that only its absolute path finds it from the first's folder.
    const auto elsewhere = folder.getChildFile ("elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory().wasOk());
    auto& second = startKeyloom ("second", { "../user-hui.keyloom" }, elsewhere);
    EXPECT_TRUE (second.waitForExit (exitTimeoutMs));
    EXPECT_TRUE (second.exitedCleanly()) << second.describe();
    EXPECT_TRUE (first.isRunning()) << first.describe();

    quitWithEscape (window, first);
    expectCurrentMapAtExit (*userHuiMap (5));
}

} // namespace keyloom
