/*
 * Checks undo and redo by taking a picture of the model before and after a step and demanding that
 * the keys bring back exactly those pictures. Steps are taken through the view, by picks in its
 * boxes, the R key or a file load, and undone through its key handler. The tests rely on SetUp
 * having shown the modes first and left the history empty. The history is one line of steps: a new
 * step after an undo drops what could be redone, and steps beyond OrbiqPlus::historySteps push out
 * the oldest.
 */
#include "EditorTestSupport.h"

#include "../files/FileTestSupport.h"
#include "MappingTransfer.h"

#include <string_view>

namespace keyloom
{

namespace
{
    // JUCE treats a text character of 0 as matching whatever character the other key press
    // carries, so these compare by key and modifiers alone.
    const juce::KeyPress ctrlZ { 'z', juce::ModifierKeys::ctrlModifier, 0 };
    const juce::KeyPress ctrlShiftZ { 'z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0 };
    const juce::KeyPress ctrlY { 'y', juce::ModifierKeys::ctrlModifier, 0 };

    // Everything an undo must bring back: the model's tables, knob memory and tree, and what a
    // transfer would send and a save would write in the current mode.
    struct Snapshot
    {
        // The sent and saved bytes are made from the current mode alone, so snapshots taken in
        // different modes can differ although no mapping changed. Bring the model back to the same
        // mode before comparing two of them.
        explicit Snapshot (const OrbiqPlus& model)
            : state (model)
            , sent (transferBytes (model))
            , saved (MappingFile::bytesOf (model.getCurrentMap()))
        {
        }

        bool operator== (const Snapshot& other) const { return state == other.state && sent == other.sent && saved == other.saved; }
        bool operator!= (const Snapshot& other) const { return ! operator== (other); }

        ModelState state;
        juce::MemoryBlock sent, saved;
    };

    // Short fingerprints of every part, so that a failure shows which part differs.
    size_t fingerprint (const void* data, size_t size) { return std::hash<std::string_view>() ({ static_cast<const char*> (data), size }); }
    size_t fingerprint (const juce::MemoryBlock& block) { return fingerprint (block.getData(), block.getSize()); }

    // GoogleTest finds this function through the type's namespace and calls it when a comparison
    // of snapshots fails. Each fingerprint is cut to its last four digits, so 1234567 prints as
    // 4567. The digits only help in reading a failure: equality is decided on the data itself, and
    // two different parts may by chance print alike.
    void PrintTo (const Snapshot& snapshot, std::ostream* out)
    {
        const auto& state = snapshot.state;
        *out << toText (state.currentMode) << " current; maps:";

        for (const auto& map : state.modes)
            *out << " " << map[MapIds::mode].toString() << " " << fingerprint (MappingFile::bytesOf (map)) % 10000;

        *out << "; Mcp tables " << fingerprint (&state.mackie, sizeof (state.mackie)) % 10000 << " "
             << fingerprint (&state.logic, sizeof (state.logic)) % 10000 << " " << fingerprint (&state.userMcp, sizeof (state.userMcp)) % 10000
             << "; UserHui " << fingerprint (&state.userHui, sizeof (state.userHui)) % 10000 << "; knobs "
             << fingerprint (&state.knobs, sizeof (state.knobs)) % 10000 << "; sent " << fingerprint (snapshot.sent) % 10000 << "; saved "
             << fingerprint (snapshot.saved) % 10000;
    }
} // namespace

class Undo : public EditorTest
{
protected:
    // Showing a mode for the first time binds its map's values, outside any step; once every mode
    // has been shown, a mode change leaves the maps as they are, and whole snapshots compare.
    void SetUp() override
    {
        // The condition lowers mode before the body runs, so the loop goes from controlModeCount -
        // 1 down to 0 and a test begins in the mode of value 0.
        for (int mode = controlModeCount; --mode >= 0;)
            chooseMode (static_cast<ControlMode> (mode));

        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test starts
        // with steps already in the history.
        ASSERT_FALSE (model->canUndo());
    }

    // This overload hides the press of the base class that takes a letter; letter keys therefore
    // have to be written as EditorTest::press.
    void press (const juce::KeyPress& key) const { view->keyPressed (key); }

    // A pick of the item after the selected one, so that the pick changes something.
    static void pickAnother (juce::ComboBox& box)
    {
        // With a single item the next one would be the same one again. A failed ASSERT leaves only
        // this helper, not the test that called it.
        ASSERT_GT (box.getNumItems(), 1);
        // The index is -1 when nothing is selected and is then taken as 0. In a box of four items,
        // index 1 leads to 2, index 3 wraps to 0 and -1 leads to 1.
        pickIndex (box, (juce::jmax (0, box.getSelectedItemIndex()) + 1) % box.getNumItems());
    }

    // An edit of control 9's message outside the history, as a load or R would bring it: in the Hui
    // modes its first byte, elsewhere its message number.
    static void editControl9 (OrbiqPlus& model, int byte)
    {
        // The model's current mode is read here, so a caller has to set the mode first; otherwise
        // the byte would go into the map of another mode.
        auto control = model.getControl (9);
        auto edited = isHuiMode (model.getCurrentMode()) ? model.setValue1 (control, byte) : model.setValue (control, byte);
        EXPECT_TRUE (edited.wasOk());
    }

    // A mapping file of a mode that differs from the factory one in the message of control 9.
    juce::File fileOf (ControlMode mode, int value) const
    {
        // The edit is made on a model of its own, so writing the file leaves the tested model and
        // its history alone. Mode and value both go into the file name, which keeps files of
        // different cases apart.
        auto author = OrbiqPlus::createDetached();
        author->setCurrentMode (mode);
        author->refreshProtocol();
        editControl9 (*author, value);
        auto file = settingsFile.folder.getChildFile (toText (mode) + juce::String (value) + ".keyloom");
        EXPECT_TRUE (author->saveMapping (file).wasOk());
        return file;
    }

    // 0 stands for no selection, so selections can be compared before and after a step without a
    // null check.
    int selectedId() const
    {
        auto* selected = view->selectedControl();
        return selected != nullptr ? selected->getControlId() : 0;
    }
};

TEST_F (Undo, EveryKindOfStepIsUndoneAndRedoneExactlyInEveryUserMode)
{
    // The steps are held as functions because the table is built before a mode is chosen; they run
    // later, in the loop, on the mode and selection current then.
    struct Case
    {
        const char* step;
        ControlMode mode;
        int id; // the control clicked first, 0 for none
        std::function<void()> take;
        std::function<void()> prepare = [] {};
    };

    // Takes a pointer to the view's getter and returns a step that fetches the box only when it is
    // run.
    const auto pickIn = [this] (MapComboBox& (ContentComponent::*box)())
    { return [this, box]
      { pickAnother ((view.get()->*box)()); }; };

    // An edit outside the history gives R something to put back.
    const auto editOutsideTheHistory = [this]
    { editControl9 (*model, 5); };
    const auto reset = [this]
    { EditorTest::press ('R'); };

    // The file is written when the step runs. Its value 11 differs from the 5 that the R cases
    // leave in control 9, so the load changes something even after them.
    const auto load = [this] (ControlMode mode)
    { return [this, mode]
      { view->loadMappingFile (fileOf (mode, 11)); }; };

    // One set of boxes serves both protocols: in UserHui the type, channel and message boxes edit
    // value1, value2 and the function. Control 73 is the jog wheel itself, while 75 is a layer
    // button whose click selects control 86.
    const Case cases[] = {
        { "type box", ControlMode::UserMcp, 65, pickIn (&ContentComponent::getTypeBox) },
        { "channel box", ControlMode::UserMcp, 65, pickIn (&ContentComponent::getChannelBox) },
        { "message box", ControlMode::UserMcp, 65, pickIn (&ContentComponent::getMessageBox) },
        { "rotation box", ControlMode::UserMcp, 65, pickIn (&ContentComponent::getRotationBox) },
        { "message box of the jog wheel", ControlMode::UserMcp, 73, pickIn (&ContentComponent::getMessageBox) },
        { "message box in jog layer 1", ControlMode::UserMcp, 75, pickIn (&ContentComponent::getMessageBox) },
        { "R", ControlMode::UserMcp, 0, reset, editOutsideTheHistory },
        { "Load File", ControlMode::UserMcp, 0, load (ControlMode::UserMcp) },
        { "value1 box", ControlMode::UserHui, 1, pickIn (&ContentComponent::getTypeBox) },
        { "value2 box", ControlMode::UserHui, 1, pickIn (&ContentComponent::getChannelBox) },
        { "function box", ControlMode::UserHui, 9, pickIn (&ContentComponent::getMessageBox) },
        { "function box of a fader", ControlMode::UserHui, 77, pickIn (&ContentComponent::getMessageBox) },
        { "R", ControlMode::UserHui, 0, reset, editOutsideTheHistory },
        { "Load File", ControlMode::UserHui, 0, load (ControlMode::UserHui) },
        { "R in Mackie, which resets every Mcp table", ControlMode::Mackie, 0, reset, editOutsideTheHistory },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.step) + " in " + toText (c.mode));
        chooseMode (c.mode);

        if (c.id != 0)
            clickControl (c.id);

        // The preparation comes before the first snapshot, so an edit made outside the history
        // belongs to what the undo must bring back.
        c.prepare();
        // The selection is the view's and a Snapshot is built from the model alone, so it is
        // compared separately.
        auto shownId = selectedId();
        const Snapshot before (*model);
        c.take();
        ASSERT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
        const Snapshot after (*model);
        ASSERT_NE (before, after) << "the step changed nothing";

        press (ctrlZ);
        EXPECT_EQ (Snapshot (*model), before);
        EXPECT_EQ (selectedId(), shownId);

        press (ctrlShiftZ);
        EXPECT_EQ (Snapshot (*model), after);
        EXPECT_EQ (selectedId(), shownId);

        // The next case starts from the same state.
        press (ctrlZ);
    }
}

TEST_F (Undo, AStepOfAnotherModeMakesItsModeAndControlCurrentAgain)
{
    const struct
    {
        ControlMode mode;
        // The clicked and the edited control differ for the layer buttons: 76 brings up jog layer
        // 2 and selects 88, and 75 brings up layer 1 and selects 86.
        int click; // the control clicked to select the edited one
        int editedId;
        const char* protocolText;
        int layer;
    } cases[] = {
        { ControlMode::UserMcp, 65, 65, "1) MCP", 0 },
        { ControlMode::UserHui, 9, 9, "2) HUI", 0 },
        { ControlMode::UserMcp, 76, 88, "1) MCP", 2 },
        { ControlMode::UserHui, 75, 86, "2) HUI", 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (toText (c.mode) + " control " + juce::String (c.editedId));
        chooseMode (c.mode);
        clickControl (c.click);
        ASSERT_EQ (selectedId(), c.editedId);
        ASSERT_EQ (model->getEditorState().jogLayer, c.layer);

        const Snapshot before (*model);
        pickAnother (view->getMessageBox());
        const Snapshot after (*model);

        // Away from it: another mode, jog layer 0, another control.
        chooseMode (ControlMode::Logic);

        // A second click on the layer button goes back to layer 0, which the check after the next
        // click relies on.
        if (c.layer != 0)
            clickControl (c.click);

        clickControl (12);
        ASSERT_EQ (model->getEditorState().jogLayer, 0);

        // One key press has to bring back the mode, protocol, jog layer and selection along with
        // the value.
        press (ctrlZ);
        EXPECT_EQ (model->getCurrentMode(), c.mode);
        EXPECT_EQ (Snapshot (*model), before);
        EXPECT_EQ (view->getModeBox().getText(), "4) User Define");
        EXPECT_EQ (view->getProtocolBox().getText(), c.protocolText);
        EXPECT_TRUE (view->getMessageBox().isEnabled());
        EXPECT_EQ (model->getEditorState().jogLayer, c.layer);
        EXPECT_EQ (selectedId(), c.editedId);

        // The mode is left once more, so that the redo has to find its way back by itself and
        // gains nothing from where the undo ended.
        chooseMode (ControlMode::Mackie);
        press (ctrlY);
        EXPECT_EQ (model->getCurrentMode(), c.mode);
        EXPECT_EQ (Snapshot (*model), after);
        EXPECT_EQ (selectedId(), c.editedId);
    }
}

TEST_F (Undo, ALoadThatReplacedAnotherModesMapIsUndoneBackToTheOldMap)
{
    // The UserMcp map the load replaces holds an edit of its own.
    chooseMode (ControlMode::UserMcp);
    clickControl (65);
    // Three snapshots mark the points of the history: the pick leads from factory to edited and
    // the load from edited to loaded. The mode changes between them are no steps, so two undos go
    // the whole way back.
    const Snapshot factory (*model);
    pickAnother (view->getMessageBox());
    const Snapshot edited (*model);

    chooseMode (ControlMode::UserHui);
    // A UserMcp file is loaded while UserHui is current, so the load replaces a map that is not
    // shown and also switches to its mode.
    view->loadMappingFile (fileOf (ControlMode::UserMcp, 12));
    ASSERT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("\n");
    ASSERT_EQ (model->getCurrentMode(), ControlMode::UserMcp);
    const Snapshot loaded (*model);
    ASSERT_NE (loaded, edited);

    chooseMode (ControlMode::Mackie);
    press (ctrlZ);
    EXPECT_EQ (model->getCurrentMode(), ControlMode::UserMcp);
    EXPECT_EQ (Snapshot (*model), edited);
    EXPECT_EQ (view->getProtocolBox().getText(), "1) MCP");

    // The buttons are bound to the map that came back, so a pick edits it.
    press (ctrlZ);
    EXPECT_EQ (Snapshot (*model), factory);

    // Two redos retrace the pick and the load, which uses up everything that was undone.
    press (ctrlShiftZ);
    press (ctrlShiftZ);
    EXPECT_EQ (Snapshot (*model), loaded);
    EXPECT_FALSE (model->canRedo());
}

TEST_F (Undo, TheHistoryKeepsTheLastHundredSteps)
{
    // With a history of 100 this makes 150 steps, 50 more than can be kept.
    constexpr int steps = OrbiqPlus::historySteps + 50;
    ASSERT_GE (OrbiqPlus::historySteps, 100);

    chooseMode (ControlMode::UserMcp);
    clickControl (65);
    // A Snapshot cannot be made without a model, so the optional holds the place until the loop
    // reaches the right step.
    std::optional<Snapshot> oldestKept;

    for (int step = 0; step < steps; ++step)
    {
        // With 150 steps and 100 kept this holds at step 50. Picks 50 to 149 still follow, a
        // hundred in all, so the state before this pick is the furthest that undo can reach.
        if (step == steps - OrbiqPlus::historySteps)
            oldestKept.emplace (*model);

        // Each pick has to count as a step of its own although all go to the same box; if they
        // were merged, the number undone below would fall short.
        pickAnother (view->getChannelBox());
    }

    int undone = 0;

    // The bound ends the loop even if canUndo stays true: for 150 steps it stops after 151 undos,
    // and the count below then fails.
    for (; model->canUndo() && undone <= steps; ++undone)
        press (ctrlZ);

    EXPECT_EQ (undone, OrbiqPlus::historySteps);
    EXPECT_EQ (Snapshot (*model), *oldestKept);
}

TEST_F (Undo, ANewStepClearsWhatCouldBeRedone)
{
    chooseMode (ControlMode::UserHui);
    clickControl (9);
    pickAnother (view->getMessageBox());
    press (ctrlZ);
    ASSERT_TRUE (model->canRedo());

    // The new step is made in another box than the undone one and must still clear it, since redo
    // belongs to the history as a whole.
    pickAnother (view->getTypeBox());
    const Snapshot afterNewStep (*model);

    EXPECT_FALSE (model->canRedo());
    press (ctrlY);
    EXPECT_EQ (Snapshot (*model), afterNewStep);
}

TEST_F (Undo, OnlyTheHistoryKeysUndoAndRedo)
{
    enum class Effect
    {
        undo,
        redo,
        none
    };

    const struct
    {
        juce::KeyPress key;
        // False leaves a fresh step that could be undone, true an undone one that could be redone.
        // Plain y is tried after an undo because a mistaken redo would otherwise have nothing to
        // act on and go unnoticed.
        bool afterAnUndo;
        Effect effect;
    } cases[] = {
        { ctrlZ, false, Effect::undo },
        { ctrlShiftZ, true, Effect::redo },
        { ctrlY, true, Effect::redo },
        { juce::KeyPress ('z'), false, Effect::none },
        { juce::KeyPress ('y'), true, Effect::none },
        { juce::KeyPress ('z', juce::ModifierKeys::altModifier, 0), false, Effect::none },
        { juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier, 0), false, Effect::none },
    };

    chooseMode (ControlMode::UserMcp);
    clickControl (65);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key.getTextDescription());
        const Snapshot before (*model);
        pickAnother (view->getMessageBox());
        const Snapshot after (*model);

        if (c.afterAnUndo)
            press (ctrlZ);

        // This is what a key without effect must leave in place: the same as after when nothing
        // was undone, the same as before when the pass began with an undo.
        const Snapshot pressedOn (*model);
        // In JUCE a true result means the key was used and goes no further, so a key that does
        // nothing here has to give false.
        EXPECT_EQ (view->keyPressed (c.key), c.effect != Effect::none);
        EXPECT_EQ (Snapshot (*model), c.effect == Effect::undo ? before : c.effect == Effect::redo ? after
                                                                                                   : pressedOn);
    }
}

TEST_F (Undo, ChoosingAndSelectingAndSendingAreNoSteps)
{
    const struct
    {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        { "choosing a mode", [this]
          { chooseMode (ControlMode::Logic); } },
        { "choosing the user protocol", [this]
          { chooseMode (ControlMode::UserHui); } },
        { "choosing a jog layer", [this]
          { clickControl (76); } },
        { "selecting a control", [this]
          { clickControl (30); } },
        { "Send Data", [this]
          { clickSend(); } },
        { "a load that fails", [this]
          { view->loadMappingFile (settingsFile.folder.getChildFile ("missing.keyloom")); } },
        { "X and M", [this]
          { EditorTest::press ('X'); EditorTest::press ('M'); } },
    };

    // The cases run on one view without a reset, so a step added by one of them can fail the later
    // ones too; the first trace reported names the cause.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.act();
        EXPECT_FALSE (model->canUndo());
    }
}

} // namespace keyloom
