/*
 * Checks which zoom step follows from a percentage and a direction, and how a zoom is kept in a
 * preferences file. The step test works on plain numbers. The preference tests write through one
 * UserPreferences and read through a new one built on the same path, in a temporary folder removed
 * after each test.
 */
#include "WindowZoom.h"

#include <gtest/gtest.h>

namespace keyloom
{

TEST (WindowZoom, StepsGoUpAndDownAlongTheTableAndStopAtItsEnds)
{
    const struct
    {
        int from, direction, to;
    } steps[] = {
        { 100, 1, 125 },
        { 175, 1, 200 },
        { 200, 1, 200 },
        { 100, -1, 75 },
        { 75, -1, 75 },
        { 150, -1, 125 },
        { 110, 1, 125 }, // a zoom between steps goes to the next step in that direction
        { 110, -1, 100 },
    };

    for (const auto& step : steps)
        EXPECT_EQ (WindowZoom::stepFrom (step.from, step.direction), step.to) << step.from << " by " << step.direction;
}

class ZoomPreference : public ::testing::Test
{
protected:
    void TearDown() override { folder.deleteRecursively(); }

    // Picks a free name without creating the folder, so a test starts with no preferences file. It
    // must stay declared before file, which is built from it.
    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("keyloom-preferences", {}, false);
    const juce::File file = folder.getChildFile ("Keyloom").getChildFile ("preferences.xml");
};

// A zoom set is read back by the next start, which opens at it; what is no step opens at 100 %.
TEST_F (ZoomPreference, TheRememberedZoomIsReadBackIfItIsAStep)
{
    {
        UserPreferences nothingYet (file);
        EXPECT_EQ (WindowZoom::rememberedPercent (nothingYet), 100);
    }

    const struct
    {
        // Writing 130, 0 or 2000 succeeds too; it is the reading that falls back to 100.
        int written, read;
    } zooms[] = { { 175, 175 }, { 75, 75 }, { 130, 100 }, { 0, 100 }, { 2000, 100 } };

    for (const auto& zoom : zooms)
    {
        ASSERT_TRUE (UserPreferences (file).setZoomPercent (zoom.written).wasOk());
        EXPECT_EQ (WindowZoom::rememberedPercent (UserPreferences (file)), zoom.read) << zoom.written;
    }
}

TEST_F (ZoomPreference, AFileThatCannotBeWrittenIsNamedInTheFailure)
{
    // A plain file takes the parent folder's name, so preferences.xml cannot be created below it,
    // whatever rights the test runs with.
    ASSERT_TRUE (folder.createDirectory().wasOk());
    ASSERT_TRUE (folder.getChildFile ("Keyloom").replaceWithText ("a file where the folder should be"));

    const auto result = UserPreferences (file).setZoomPercent (150);
    ASSERT_TRUE (result.failed());
    EXPECT_TRUE (result.getErrorMessage().contains (file.getFullPathName())) << result.getErrorMessage();
}

} // namespace keyloom
