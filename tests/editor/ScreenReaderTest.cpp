#include "EditorTestSupport.h"

#include "../ScreenReaderRecorder.h"

#include <set>

namespace keyloom
{

// What a screen reader finds on the surface: every control named by its place, with what it sends
// as its value, and told of every change of that value.
class ScreenReaderNames : public EditorTest
{
protected:
    // The control's button, in the jog layer the id belongs to.
    MappableButton& showControl (int id)
    {
        view->getSurface().showJogLayerOf (id);
        auto* button = view->getSurface().pictureOf (id);
        EXPECT_NE (button, nullptr) << "control " << id;
        return *button;
    }

    // Every id the layout shows: the strips' on both units, the master section's on the Vantor.
    static std::vector<int> idsOf (bool extender)
    {
        std::vector<int> ids;

        for (int id = firstControlId; id <= lastControlId; ++id)
            if (! extender || id <= 48 || (id >= 65 && id <= 72) || (id >= 77 && id <= 84))
                ids.push_back (id);

        return ids;
    }

    static juce::String titleOf (MappableButton& button) { return button.createAccessibilityHandler()->getTitle(); }

    static juce::String valueOf (MappableButton& button)
    {
        auto handler = button.createAccessibilityHandler();
        auto* value = handler->getValueInterface();
        return value != nullptr ? value->getCurrentValueAsString() : "(no value)";
    }

    // The caption the picture shows, in the words a screen reader says: the picture's shorthands
    // for a controller and a pitch bend spelled out.
    static juce::String pictureWords (MappableButton& button)
    {
        const auto caption = button.getDisplayText().trim();

        if (caption.startsWith ("CC"))
            return "Controller " + caption.substring (2) + " on channel";

        if (caption.startsWith ("PB."))
            return "Pitch bend on channel " + caption.substring (3);

        return caption;
    }

    // Every button whose value changed was notified, and no other.
    void expectNotifiedExactlyTheChanged (const std::map<int, juce::String>& before, const ScreenReaderRecorder& heard, int& changed)
    {
        changed = 0;

        for (const auto& [id, value] : before)
        {
            auto& button = showControl (id);
            const auto nowChanged = valueOf (button) != value;
            changed += nowChanged ? 1 : 0;
            EXPECT_EQ (heard.valueChanges (button) > 0, nowChanged) << "control " << id << ": " << value << " -> " << valueOf (button);
        }
    }

    std::map<int, juce::String> valuesInLayer0()
    {
        std::map<int, juce::String> values;

        for (int id = firstControlId; id <= lastControlId; ++id)
            if (! jogPlaceOf (id).has_value() || jogPlaceOf (id)->layer == 0)
                values[id] = valueOf (showControl (id));

        return values;
    }
};

TEST_F (ScreenReaderNames, EveryControlHasAUniqueTitleAndThePicturesValueInBothLayoutsAndEveryMode)
{
    for (const bool extender : { false, true })
    {
        view->showExtender (extender);

        for (int mode = 0; mode < controlModeCount; ++mode)
        {
            SCOPED_TRACE (juce::String (extender ? "Surel, " : "Vantor, ") + toText (static_cast<ControlMode> (mode)));
            chooseMode (static_cast<ControlMode> (mode));
            std::set<juce::String> titles;

            for (auto id : idsOf (extender))
            {
                auto& button = showControl (id);
                const auto title = titleOf (button);
                const auto value = valueOf (button);

                EXPECT_TRUE (title.isNotEmpty()) << "control " << id;
                EXPECT_TRUE (titles.insert (title).second) << "control " << id << " repeats " << title;
                EXPECT_TRUE (value.isNotEmpty()) << "control " << id;
                EXPECT_TRUE (value.contains (pictureWords (button))) << "control " << id << " shows " << button.getDisplayText() << " but says " << value;
            }

            EXPECT_EQ (titles.size(), idsOf (extender).size());
        }
    }
}

TEST_F (ScreenReaderNames, TitlesNameThePlaceAndValuesWhatTheControlSends)
{
    const struct
    {
        ControlMode mode;
        bool extender;
        int id;
        const char* title;
        const char* value;
    } cases[] = {
        { ControlMode::Mackie, false, 67, "Strip 3 knob, Vantor", "Controller 18 on channel 1" },
        { ControlMode::Mackie, true, 67, "Strip 3 knob, Surel", "Controller 18 on channel 1" },
        { ControlMode::Mackie, false, 1, "Strip 1 record button, Vantor", "Note C(-1) on channel 1" },
        { ControlMode::Mackie, false, 41, "Strip 1 fader touch, Vantor", "Note G#(7) on channel 1" },
        { ControlMode::Mackie, false, 79, "Strip 3 fader, Vantor", "Pitch bend on channel 3" },
        { ControlMode::Mackie, false, 85, "Master fader", "Pitch bend on channel 9" },
        { ControlMode::Logic, false, 58, "Rewind button", "Rewind on channel 1" },
        { ControlMode::ProTools, false, 67, "Strip 3 knob, Vantor", "Pan.3" },
        { ControlMode::UserHui, false, 73, "Jog wheel left turn", "Tape Back" },
        { ControlMode::Mackie, false, 88, "Jog wheel left turn, layer 2", "Note C(7) on channel 1" },
        { ControlMode::Mackie, false, 76, "Jog layer 2 button", "Note E(7) on channel 1" },
        { ControlMode::Mackie, false, 64, "Scrub button", "Note F(7) on channel 1" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        view->showExtender (c.extender);
        chooseMode (c.mode);
        auto& button = showControl (c.id);
        EXPECT_EQ (titleOf (button), c.title);
        EXPECT_EQ (valueOf (button), c.value);
    }
}

// An edit in the boxes, its undo, a mode change and a load each tell screen readers of exactly
// the values they changed. In User Define (MCP) the channel is edited, which changes what every
// control sends (a fader's pitch bend has no message number); in User Define (HUI) the function.
TEST_F (ScreenReaderNames, EditsUndoModeChangesAndLoadsNotifyTheValuesTheyChange)
{
    for (auto mode : { ControlMode::UserMcp, ControlMode::UserHui })
    {
        chooseMode (mode);
        auto& box = mode == ControlMode::UserMcp ? view->getChannelBox() : view->getMessageBox();
        int edited = 0;

        for (int id = firstControlId; id <= lastControlId; ++id)
        {
            if (id == 49 || (jogPlaceOf (id).has_value() && jogPlaceOf (id)->layer > 0))
                continue;

            SCOPED_TRACE (toText (mode) + " control " + juce::String (id));
            click (showControl (id));
            auto& button = *view->selectedControl();
            const auto before = valueOf (button);
            ScreenReaderRecorder heard;

            pickIndex (box, (box.getSelectedItemIndex() + 1) % box.getNumItems());
            const auto after = valueOf (button);
            EXPECT_EQ (heard.valueChanges (button) > 0, after != before) << before << " -> " << after;
            edited += after != before ? 1 : 0;

            heard.clear();
            view->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0));
            EXPECT_EQ (valueOf (button), before);
            EXPECT_EQ (heard.valueChanges (button) > 0, after != before);
        }

        // The jog wheel's halves in layers 1 and 2 send fixed Hui messages, whatever their boxes say.
        EXPECT_GE (edited, mode == ControlMode::UserMcp ? 84 : 82);
    }

    auto before = valuesInLayer0();
    int changed = 0;
    {
        ScreenReaderRecorder heard;
        chooseMode (ControlMode::ProTools);
        expectNotifiedExactlyTheChanged (before, heard, changed);
        EXPECT_GT (changed, 60);
    }

    // A file of the user mode, with knob 1 sending another controller.
    chooseMode (ControlMode::UserMcp);
    clickControl (65);
    pickIndex (view->getMessageBox(), 20);
    const auto file = settingsFile.folder.getChildFile ("knob.keyloom");
    ASSERT_TRUE (model->saveMapping (file).wasOk());
    chooseMode (ControlMode::Mackie);

    before = valuesInLayer0();
    ScreenReaderRecorder heard;
    view->loadMappingFile (file);
    expectNotifiedExactlyTheChanged (before, heard, changed);
    EXPECT_EQ (valueOf (showControl (65)), "Controller 20 on channel 1");
    EXPECT_TRUE (heard.announcements.contains ("Loaded knob.keyloom, mode User Define"));
}

// The layout changes the strips' titles, and the name plate's.
TEST_F (ScreenReaderNames, TheLayoutRenamesTheStripsAndTheNamePlate)
{
    auto& knob = showControl (65);
    ScreenReaderRecorder heard;
    press ('X');

    EXPECT_EQ (titleOf (knob), "Strip 1 knob, Surel");
    EXPECT_EQ (heard.titleChanges (knob), 1);
    EXPECT_EQ (view->getNamePlate().getTitle(), "Surel name plate");
    EXPECT_EQ (heard.titleChanges (view->getNamePlate()), 1);
    EXPECT_EQ (heard.titleChanges (showControl (85)), 0);
}

// The boxes are named by their labels, which change with the mode; the pictures that act as
// buttons by what they do or show.
TEST_F (ScreenReaderNames, BoxesAndPicturesHaveTitles)
{
    chooseMode (ControlMode::ProTools);
    const std::pair<TitledComboBox*, const char*> boxes[] = {
        { &view->getModeBox(), "Control Mode" },
        { &view->getProtocolBox(), "Control Protocol" },
        { &view->getTypeBox(), "Value1" },
        { &view->getChannelBox(), "Value2" },
        { &view->getMessageBox(), "Function" },
        { &view->getRotationBox(), "Rotation Pattern" },
    };

    for (const auto& [box, title] : boxes)
        EXPECT_EQ (box->createAccessibilityHandler()->getTitle(), title);

    EXPECT_EQ (view->getLogo().createAccessibilityHandler()->getTitle(), "About Keyloom");
    EXPECT_EQ (view->getNamePlate().createAccessibilityHandler()->getTitle(), "Vantor name plate");
}

// The pictures act as buttons for a screen reader's press: the name plate switches the layout.
TEST_F (ScreenReaderNames, PressingTheNamePlateSwitchesTheLayout)
{
    auto handler = view->getNamePlate().createAccessibilityHandler();
    ASSERT_TRUE (handler->getActions().invoke (juce::AccessibilityActionType::press));
    EXPECT_TRUE (model->getEditorState().extenderSelected);
}

// What happens away from the focus is announced.
TEST_F (ScreenReaderNames, ModeChangesSavesAndSendsAreAnnounced)
{
    ScreenReaderRecorder heard;
    chooseMode (ControlMode::UserHui);
    chooseMode (ControlMode::Logic);

    chosenFiles.add (settingsFile.folder.getChildFile ("saved.keyloom"));
    click (view->getSaveButton());

    model->setDeviceName ("Keyloom test port that is not there");
    clickSend();

    ASSERT_EQ (heard.announcements.size(), 5) << heard.announcements.joinIntoString ("\n");
    EXPECT_EQ (heard.announcements[0], "Mode User Define, MCP");
    EXPECT_EQ (heard.announcements[1], "Mode User Define, HUI");
    EXPECT_EQ (heard.announcements[2], "Mode Logic Pro");
    EXPECT_EQ (heard.announcements[3], "Saved saved.keyloom");
    EXPECT_TRUE (heard.announcements[4].startsWith ("Send Data failed: ")) << heard.announcements[4];
}

} // namespace keyloom
