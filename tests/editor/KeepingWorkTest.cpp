#include "EditorTestSupport.h"

#include "MappingFile.h"

namespace keyloom
{

// The editor never loses the user's work unasked: saving asks before replacing the file it
// writes, quitting and a handed-over file ask about edits that were neither saved nor sent, and
// nothing changes the mapping while a file chooser is open.
class KeepingWork : public EditorTest
{
protected:
    const juce::File folder = settingsFile.folder;

    // An edit a user makes: channel 6 for the rec button of strip 1 in the user Mcp mode.
    void editAControl()
    {
        chooseMode (ControlMode::UserMcp);
        clickControl (1);
        pick (view->getChannelBox(), "6");
        ASSERT_EQ (property (1, MapIds::chan), 6);
    }

    static juce::String savedMapOf (const juce::ValueTree& map)
    {
        const auto bytes = MappingFile::bytesOf (map);
        return bytes.toString();
    }

    bool quitNow()
    {
        bool quit = false;
        view->askToQuit ([&quit]
                         { quit = true; });
        return quit;
    }

    void letTheViewWait() const { juce::MessageManager::getInstance()->runDispatchLoopUntil (300); }
};

TEST_F (KeepingWork, SavingAsksAboutTheFileItWritesWhenANameIsTypedWithoutItsEnding)
{
    const auto song = folder.getChildFile ("song.keyloom");
    ASSERT_TRUE (song.replaceWithText ("kept"));

    // "song" is written as song.keyloom: the question is about that file.
    chosenFiles.add (folder.getChildFile ("song"));
    answers.add ("Cancel");
    click (view->getSaveButton());
    ASSERT_EQ (questions.size(), 1);
    EXPECT_TRUE (questions[0].startsWith ("Save Mapping: \"song.keyloom\" already exists in " + folder.getFullPathName() + ". Replace it?"))
        << questions[0];
    EXPECT_TRUE (questions[0].endsWith ("[Replace|Cancel; default Cancel]")) << questions[0];
    EXPECT_EQ (song.loadFileAsString(), "kept");
    EXPECT_FALSE (folder.getChildFile ("song").exists());

    chosenFiles.add (folder.getChildFile ("song"));
    answers.add ("Replace");
    click (view->getSaveButton());
    EXPECT_EQ (song.loadFileAsString(), savedMapOf (model->getCurrentMap()));

    // A new name is written without a question.
    chosenFiles.add (folder.getChildFile ("new"));
    click (view->getSaveButton());
    EXPECT_EQ (questions.size(), 2);
    EXPECT_TRUE (folder.getChildFile ("new.keyloom").existsAsFile());
}

TEST_F (KeepingWork, QuittingAsksOnlyWhileEditsWereNeitherSavedNorSent)
{
    EXPECT_TRUE (quitNow()) << "nothing edited yet";
    EXPECT_TRUE (questions.isEmpty());

    editAControl();
    answers.add ("Cancel");
    EXPECT_FALSE (quitNow());
    ASSERT_EQ (questions.size(), 1);
    EXPECT_EQ (questions[0], "Quit Keyloom: The mapping has changes that were neither saved nor sent to a unit. [Save|Quit without saving|Cancel; default Save]");

    answers.add ("Quit without saving");
    EXPECT_TRUE (quitNow());

    // Taking the edit back leaves nothing unsaved; doing it again does.
    view->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_TRUE (quitNow());
    view->keyPressed (juce::KeyPress ('y', juce::ModifierKeys::ctrlModifier, 0));
    answers.add ("Cancel");
    EXPECT_FALSE (quitNow());

    // Save in the question saves through the chooser, then quits; a cancelled chooser does not.
    answers.add ("Save");
    chosenFiles.add (juce::File());
    EXPECT_FALSE (quitNow());

    const auto file = folder.getChildFile ("kept.keyloom");
    answers.add ("Save");
    chosenFiles.add (file);
    EXPECT_TRUE (quitNow());
    EXPECT_EQ (file.loadFileAsString(), savedMapOf (model->getCurrentMap()));
    const auto asked = questions.size();
    EXPECT_TRUE (quitNow()) << "saved";
    EXPECT_EQ (questions.size(), asked);

    // A load and a send keep the mapping too.
    editAControl();
    pick (view->getChannelBox(), "7");
    view->loadMappingFile (file);
    EXPECT_TRUE (quitNow()) << "loaded";

    pick (view->getChannelBox(), "8");
    model->setDeviceName ("Orbiq Nowhere");
    clickSend();
    answers.add ("Cancel");
    EXPECT_FALSE (quitNow()) << "a failed send keeps nothing";
}

TEST_F (KeepingWork, AHandedOverFileWaitsForTheOpenChooserAndAsksAboutEdits)
{
    auto author = OrbiqPlus::createDetached();
    author->setCurrentMode (ControlMode::Logic);
    const auto other = folder.getChildFile ("other.keyloom");
    ASSERT_TRUE (author->saveMapping (other).wasOk());

    click (view->getSaveButton());
    ASSERT_TRUE (openChooser != nullptr);
    view->openHandedOver (other);
    letTheViewWait();
    EXPECT_EQ (model->getCurrentMode(), ControlMode::Mackie) << "loaded under the open chooser";

    closeChooser (juce::File());
    letTheViewWait();
    EXPECT_EQ (model->getCurrentMode(), ControlMode::Logic);
    EXPECT_TRUE (questions.isEmpty());

    // With unsaved edits the user is asked first; Cancel keeps the edits.
    editAControl();
    view->openHandedOver (other);
    ASSERT_EQ (questions.size(), 1);
    EXPECT_TRUE (questions[0].startsWith ("Load Mapping: The mapping has changes")) << questions[0];
    EXPECT_TRUE (questions[0].contains ("[Save|Load without saving|Cancel")) << questions[0];
    answerOpenQuestion ("Cancel");
    EXPECT_EQ (model->getCurrentMode(), ControlMode::UserMcp);

    answers.add ("Load without saving");
    view->openHandedOver (other);
    EXPECT_EQ (model->getCurrentMode(), ControlMode::Logic);
}

TEST_F (KeepingWork, WhileAChooserIsOpenTheMappingStaysAsItWasAtTheClick)
{
    chooseMode (ControlMode::UserMcp);
    clickControl (1);
    const auto atTheClick = savedMapOf (model->getCurrentMap());

    click (view->getSaveButton());
    ASSERT_TRUE (openChooser != nullptr);

    pick (view->getChannelBox(), "6");
    pickIndex (view->getModeBox(), 0);
    press ('R');
    view->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0));
    click (view->getSaveButton());
    click (view->getLoadButton());

    EXPECT_EQ (choosers, juce::StringArray ("Save Mapping (save)"));
    EXPECT_EQ (model->getCurrentMode(), ControlMode::UserMcp);
    EXPECT_EQ (savedMapOf (model->getCurrentMap()), atTheClick);
    EXPECT_EQ (selectedText (view->getChannelBox()), "1") << "the refused pick still shows";

    const auto file = folder.getChildFile ("at-the-click.keyloom");
    closeChooser (file);
    EXPECT_EQ (file.loadFileAsString(), atTheClick);
}

TEST_F (KeepingWork, ChoosersStartInTheFolderUsedLast)
{
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    const auto first = documents.isDirectory() ? documents : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto elsewhere = folder.getChildFile ("elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory().wasOk());

    chosenFiles.add (elsewhere.getChildFile ("a.keyloom"));
    click (view->getSaveButton());
    chosenFiles.add (juce::File()); // cancelled: the folder stays
    click (view->getLoadButton());
    chosenFiles.add (elsewhere.getChildFile ("a.keyloom"));
    click (view->getLoadButton());

    EXPECT_EQ (chooserStarts, (juce::Array<juce::File> { first, elsewhere, elsewhere }));
}

} // namespace keyloom
