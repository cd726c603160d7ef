/*
 * Drives the main view on a model of its own and checks that what is shown and what the model
 * holds stay in step. Clicks travel through the message loop, picks in boxes notify synchronously,
 * and keys and mouse events go straight to the view's handlers. Results are read from both sides:
 * mode, product and editor state from the model, and texts, toggles, sizes and pixels from the
 * view. Where a test needs filled boxes it clicks a control first, since they stay empty until one
 * is selected.
 */
#include "EditorTestSupport.h"

#include "../files/FileTestSupport.h"
#include "CodeLists.h"

namespace keyloom
{

namespace
{
    // Builds an event to hand straight to a mouse handler, so neither a window nor a real pointer
    // is needed. The coordinates are relative to the component, and the same point serves as the
    // press position: a single click without a drag.
    juce::MouseEvent mouseEventAt (juce::Component& component, int x, int y)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        juce::Point<float> position ((float) x, (float) y);
        return { source,
                 position,
                 {},
                 juce::MouseInputSource::defaultPressure,
                 juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation,
                 juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY,
                 &component,
                 &component,
                 juce::Time::getCurrentTime(),
                 position,
                 juce::Time::getCurrentTime(),
                 1,
                 false };
    }
} // namespace

using MainView = EditorTest;

TEST_F (MainView, ShowsTheStateOfEveryModeInItsLabelsAndBoxes)
{
    const struct
    {
        ControlMode mode;
        bool protocolEnabled;
        const char* protocolText;
        const char* typeLabel;
        const char* channelLabel;
        const char* messageLabel;
        bool boxesEnabled;
        bool valuesSelected; // type and channel box show an item for the knob
    } cases[] = {
        { ControlMode::Mackie, false, "1) MCP", "Msg Type", "Channel", "Message", false, true },
        { ControlMode::Logic, false, "1) MCP", "Msg Type", "Channel", "Function", false, true },
        { ControlMode::ProTools, false, "2) HUI", "Value1", "Value2", "Function", false, false },
        { ControlMode::UserMcp, true, "1) MCP", "Msg Type", "Channel", "Message", true, true },
        { ControlMode::UserHui, true, "2) HUI", "Value1", "Value2", "Function", true, true },
    };

    // One click before the loop is enough: the knob stays selected while the modes change, so each
    // row checks that the mode change itself refills the boxes and labels.
    clickControl (65);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (toText (c.mode));
        chooseMode (c.mode);

        EXPECT_EQ (view->getProtocolBox().isEnabled(), c.protocolEnabled);
        EXPECT_EQ (view->getProtocolBox().getText(), c.protocolText);
        // The two user modes share the fourth item, so UserHui has no item at its own enum value
        // and its text is spelled out. For the other modes the enum value is the item index.
        EXPECT_EQ (view->getModeBox().getText(), c.mode == ControlMode::UserHui ? "4) User Define" : view->getModeBox().getItemText (static_cast<int> (c.mode)));
        EXPECT_EQ (view->getTypeLabel().getText(), c.typeLabel);
        EXPECT_EQ (view->getChannelLabel().getText(), c.channelLabel);
        EXPECT_EQ (view->getMessageLabel().getText(), c.messageLabel);

        for (auto* box : { &view->getTypeBox(), &view->getChannelBox(), &view->getMessageBox() })
            EXPECT_EQ (box->isEnabled(), c.boxesEnabled);

        // The message box has a selection in every mode, even in Pro Tools, where the type and
        // channel boxes show none and their index is -1.
        EXPECT_GE (view->getMessageBox().getSelectedItemIndex(), 0);
        EXPECT_EQ (view->getTypeBox().getSelectedItemIndex() >= 0, c.valuesSelected);
        EXPECT_EQ (view->getChannelBox().getSelectedItemIndex() >= 0, c.valuesSelected);

        // The factory knob sends a controller in the user Mcp mode, so its rotation can be edited.
        auto rotationShown = c.mode == ControlMode::UserMcp;
        EXPECT_EQ (view->getRotationBox().isVisible(), rotationShown);
        EXPECT_EQ (view->getRotationLabel().isVisible(), rotationShown);
        EXPECT_EQ (view->getRotationBox().isEnabled(), rotationShown);
    }
}

TEST_F (MainView, TheUserItemReturnsToTheProtocolUsedLast)
{
    chooseMode (ControlMode::UserHui);
    chooseMode (ControlMode::Logic);

    // Only the mode box is touched here, as chooseMode would pick the protocol as well. Logic has
    // put "1) MCP" in the protocol box meanwhile, so HUI can come back only from a remembered
    // choice, not from what the box shows.
    pickIndex (view->getModeBox(), 3);

    EXPECT_EQ (model->getCurrentMode(), ControlMode::UserHui);
    EXPECT_EQ (view->getProtocolBox().getText(), "2) HUI");
    EXPECT_EQ (view->getModeBox().getText(), "4) User Define");
}

TEST_F (MainView, BoxesStayEmptyAndEditsAreIgnoredUntilAControlIsClicked)
{
    // The user Mcp mode is one where the boxes can be edited, so it is the missing selection that
    // has to stop the edit, not a locked mode.
    chooseMode (ControlMode::UserMcp);
    const ModelState before (*model);

    for (auto* box : { &view->getTypeBox(), &view->getChannelBox(), &view->getMessageBox(), &view->getRotationBox() })
    {
        EXPECT_EQ (box->getNumItems(), 0);
        // An empty box has no item to pick, so the handler is called directly, as if a change had
        // been reported. It has to cope with having no selected control.
        view->comboBoxChanged (box);
    }

    EXPECT_TRUE (ModelState (*model) == before);
}

TEST_F (MainView, AClickSelectsOneControlAndClearsTheLastSelection)
{
    clickControl (1);
    clickControl (2);

    EXPECT_FALSE (buttonOf (1)->getToggleState());
    EXPECT_TRUE (buttonOf (2)->getToggleState());
    EXPECT_EQ (view->selectedControl(), buttonOf (2));

    view->clearSelection();
    EXPECT_EQ (view->selectedControl(), nullptr);
}

// Where the loop takes one message per round (Windows), a click queued behind a slow message still
// lands before the test's next step.
TEST_F (MainView, AClickLandsAfterSlowMessagesQueuedBeforeIt)
{
    // The sleep holds up the message thread for 20 ms with the click queued behind it.
    // clickControl then queues its own marker last and returns once that has run, so the click has
    // been handled by then.
    juce::MessageManager::callAsync ([]
                                     { juce::Thread::sleep (20); });
    clickControl (1);
    EXPECT_EQ (view->selectedControl(), buttonOf (1));
}

TEST_F (MainView, TheLockIndicatorCannotBeClicked)
{
    auto* lock = buttonOf (49);
    ASSERT_NE (lock, nullptr);
    // Both flags start as true, so the false checked below can only have come from the call.
    bool allowsClick = true, allowsChildren = true;
    lock->getInterceptsMouseClicks (allowsClick, allowsChildren);
    EXPECT_FALSE (allowsClick);
}

TEST_F (MainView, LayerButtonsChooseTheJogLayerAndTheJogHalvesFollowIt)
{
    // A layer button turns its layer on, a second click on it goes back to layer 0, and a click on
    // the other button switches over directly: 75 then 76 goes 0, 1, 2.
    const struct
    {
        std::vector<int> clicks;
        int layer;
    } cases[] = {
        { { 75 }, 1 },
        { { 75, 75 }, 0 },
        { { 75, 76 }, 2 },
        { { 76, 76 }, 0 },
        { { 76, 75 }, 1 },
    };

    auto& section = view->getControlSection();

    for (auto mode : { ControlMode::Mackie, ControlMode::UserMcp, ControlMode::UserHui })
    {
        chooseMode (mode);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (toText (mode) + ", clicks " + juce::String (c.clicks.size()) + " ending in layer " + juce::String (c.layer));
            // The model keeps the layer from the row before. Without this reset, the row { 75, 75
            // } would start in layer 1, go to 0 and end in 1 instead of 0.
            model->getEditorState().jogLayer = 0;

            for (auto id : c.clicks)
                click (*section.layerButtons[(size_t) (id - 75)]);

            EXPECT_EQ (model->getEditorState().jogLayer, c.layer);
            EXPECT_EQ (section.layerButtons[0]->getToggleState(), c.layer == 1);
            EXPECT_EQ (section.layerButtons[1]->getToggleState(), c.layer == 2);

            // The two jog halves are the same components in every layer. Only the control id they
            // stand for changes, so code that keeps an id across a layer change would address the
            // wrong control.
            for (int direction = 0; direction < 2; ++direction)
                EXPECT_EQ (section.jogPair[(size_t) direction]->getControlId(), jogIds[(size_t) c.layer][(size_t) direction]);

            // A layer click leaves a jog half selected, the one for the current direction, and not
            // the layer button itself.
            EXPECT_EQ (view->selectedControl(), section.jogPair[(size_t) model->getEditorState().jogDirection]);
        }
    }
}

TEST_F (MainView, AClickOnAJogHalfChoosesItsDirection)
{
    auto& section = view->getControlSection();

    // Going through both directions makes the second click a real change, so each half is seen
    // both lit and cleared.
    for (int direction : { 1, 0 })
    {
        click (*section.jogPair[(size_t) direction]);
        EXPECT_EQ (model->getEditorState().jogDirection, direction);
        EXPECT_TRUE (section.jogPair[(size_t) direction]->getToggleState());
        EXPECT_FALSE (section.jogPair[(size_t) (1 - direction)]->getToggleState());
    }
}

TEST_F (MainView, NamePlateAndKeysSwitchBetweenMasterAndExtender)
{
    const auto plate = ContentComponent::namePlateArea.getCentre();

    EXPECT_EQ (view->getWidth(), 1000);
    EXPECT_EQ (view->getHeight(), 576);

    // The width and the product id have to change together: 1000 pixels with 156 for the master,
    // 786 with 161 for the extender. 786 is also where the control section begins, so the narrow
    // view ends just before it.
    view->mouseDown (mouseEventAt (*view, plate.x, plate.y));
    EXPECT_EQ (view->getWidth(), 786);
    EXPECT_FALSE (view->getControlSection().isVisible());
    EXPECT_EQ (model->getProductId(), 161);

    view->mouseDown (mouseEventAt (*view, plate.x, plate.y));
    EXPECT_EQ (view->getWidth(), 1000);
    EXPECT_TRUE (view->getControlSection().isVisible());
    EXPECT_EQ (model->getProductId(), 156);

    press ('X');
    EXPECT_EQ (view->getWidth(), 786);
    EXPECT_EQ (model->getProductId(), 161);
    press ('M');
    EXPECT_EQ (view->getWidth(), 1000);
    EXPECT_EQ (model->getProductId(), 156);

    // Just outside the plate nothing switches.
    view->mouseDown (mouseEventAt (*view, ContentComponent::namePlateArea.getRight(), plate.y));
    // getRight() is x plus width, the first column outside the rectangle, so this is the nearest
    // possible miss and pins the edge of the clickable area.
    EXPECT_EQ (view->getWidth(), 1000);
}

TEST_F (MainView, FirmwareUpgradeOpensTheWizardForTheProductShown)
{
    std::vector<int> opened;
    // Replaces the opening of the wizard with a record of the product it is asked for. The lambda
    // refers to a local of this test, so it must not be called after the test body ends.
    view->openUpgradeWizard = [&opened] (int product)
    { opened.push_back (product); };

    click (view->getUpgradeButton());
    press ('X');
    click (view->getUpgradeButton());

    EXPECT_EQ (opened, std::vector<int> ({ 156, 161 }));
}

TEST_F (MainView, HoverHintsFollowTheMouseAndLeaveWithIt)
{
    const auto plate = ContentComponent::namePlateArea.getCentre();
    const auto logo = ContentComponent::logoArea.getCentre();
    // Each call paints the view afresh and reads one pixel, so it shows the state left by the last
    // mouse event. The point is 20 pixels right of the mouse and 5 above it, inside the hint box
    // when one is shown.
    auto hintPixel = [this] (juce::Point<int> at)
    {
        // The hint box starts at the mouse, 10 pixels up, and is lighter than the plate below it.
        return view->createComponentSnapshot ({ at.x + 20, at.y - 5, 1, 1 }).getPixelAt (0, 0);
    };

    // Taken before the mouse moves, as the colour that must change on hovering and return on
    // leaving.
    const auto plainPlate = hintPixel (plate);
    view->mouseMove (mouseEventAt (*view, plate.x, plate.y));
    EXPECT_TRUE (model->getEditorState().namePlateHovered);
    EXPECT_NE (hintPixel (plate), plainPlate);

    view->mouseExit (mouseEventAt (*view, 0, 0));
    EXPECT_FALSE (model->getEditorState().namePlateHovered);
    EXPECT_EQ (hintPixel (plate), plainPlate);

    // The mouse has left the plate by now, so no other hint can colour this reference pixel.
    const auto plainLogo = hintPixel (logo);
    view->mouseMove (mouseEventAt (*view, logo.x, logo.y));
    EXPECT_NE (hintPixel (logo), plainLogo);
}

TEST_F (MainView, CaptionsShowEveryControlsMessageFromTheStartAndFollowTheMode)
{
    auto& mixer = view->getMixerSection();

    auto expectCaptionsShown = [this]
    {
        for (auto* section : { static_cast<juce::Component*> (&view->getMixerSection()), static_cast<juce::Component*> (&view->getControlSection()) })
        {
            for (auto* child : section->getChildren())
            {
                if (auto* button = dynamic_cast<MappableButton*> (child))
                {
                    // A control with a label carries its caption there, and one without shows it
                    // as its own button text. Either way it must equal getDisplayText().
                    if (auto* label = button->getLabel())
                        EXPECT_EQ (label->getText(), button->getDisplayText()) << "control " << button->getControlId();
                    else
                        EXPECT_EQ (button->getButtonText(), button->getDisplayText()) << "control " << button->getControlId();
                }
            }
        }
    };

    // Checked before any click or mode choice, so the captions have to be filled when the view is
    // built.
    expectCaptionsShown();
    EXPECT_EQ (mixer.labelAt (MixerSection::Row::faderCaption, 1)->getText(), "PB.1");
    // The master fader counts as the ninth: strip faders have the ids 76 + strip, so 85 is 76 + 9
    // and its caption is PB.9.
    EXPECT_EQ (buttonOf (85)->getLabel()->getText(), "PB.9");

    const auto mackieCaption = mixer.labelAt (MixerSection::Row::recCaption, 1)->getText();
    chooseMode (ControlMode::ProTools);
    expectCaptionsShown();
    // expectCaptionsShown only compares the shown text with getDisplayText(), and would also pass
    // if both had kept the old mode's caption. This proves that the caption really changed.
    EXPECT_NE (mixer.labelAt (MixerSection::Row::recCaption, 1)->getText(), mackieCaption);

    for (int strip = 1; strip <= MixerSection::stripCount; ++strip)
        EXPECT_EQ (mixer.labelAt (MixerSection::Row::channelNumber, strip)->getText(), "(" + juce::String (strip) + ")");
}

TEST_F (MainView, ResetInUserMcpShowsTheSelectedControlsFactoryMessageAtOnce)
{
    chooseMode (ControlMode::UserMcp);
    clickControl (65);
    const auto factoryMessage = view->getMessageBox().getText();
    // A copy of the entry, not a pointer into the table: the edits and the reset change the table,
    // and a pointer would end up compared with itself.
    const auto factoryEntry = *entryAt (model->getMcpTable (ControlMode::UserMcp), slotOf (65, 0));

    pickIndex (view->getMessageBox(), 30);
    pickIndex (view->getChannelBox(), 4);
    // Stops the test if the edit did not show, because the check after the reset would then prove
    // nothing.
    ASSERT_NE (view->getMessageBox().getText(), factoryMessage);

    press ('R');

    // The table and the boxes are checked without another click in between, so the reset itself
    // must refresh the view as well as the model.
    EXPECT_EQ (*entryAt (model->getMcpTable (ControlMode::UserMcp), slotOf (65, 0)), factoryEntry);
    EXPECT_EQ (view->getMessageBox().getText(), factoryMessage);
    EXPECT_EQ (view->getChannelBox().getText(), "1");
    EXPECT_EQ (buttonOf (65)->getLabel()->getText(), buttonOf (65)->getDisplayText());
}

TEST_F (MainView, LoadingAUserHuiFileShowsTheUserModeWithHui)
{
    // A second model writes the file, so the view's own model has never been in the Hui mode and
    // can only get there through the load.
    auto other = OrbiqPlus::createDetached();
    other->setCurrentMode (ControlMode::UserHui);
    auto file = settingsFile.folder.getChildFile ("hui.keyloom");
    ASSERT_TRUE (other->saveMapping (file).wasOk());

    // With a control selected before the load, the boxes have something to show and must follow
    // the loaded mode without a new click.
    clickControl (1);
    view->loadMappingFile (file);

    EXPECT_EQ (model->getCurrentMode(), ControlMode::UserHui);
    EXPECT_EQ (view->getModeBox().getText(), "4) User Define");
    EXPECT_EQ (view->getProtocolBox().getText(), "2) HUI");
    EXPECT_TRUE (view->getProtocolBox().isEnabled());
    EXPECT_EQ (view->getTypeLabel().getText(), "Value1");
    EXPECT_TRUE (view->getMessageBox().isEnabled());
}

// In Pro Tools the function picker shows the function the caption names; the list has an item for
// every code, the unnamed one included. A caption no function of the list has (a pair in hex, or
// the Hui name of a pair without a Pro Tools code) leaves the picker without a selection.
TEST_F (MainView, ProToolsShowsTheCaptionsFunctionInThePicker)
{
    chooseMode (ControlMode::ProTools);
    clickControl (1);
    EXPECT_EQ (view->getMessageBox().getNumItems(), messageCount (ControlMode::ProTools, ControlKind::Button, 0));

    // A spread over the kinds of control, among them the knobs of strips 1 and 8 (65 and 72), the
    // fader of strip 1 (77) and the master fader (85).
    for (int id : { 1, 20, 33, 41, 50, 54, 64, 65, 72, 77, 85 })
    {
        clickControl (id);
        auto* shown = buttonOf (id);
        auto caption = shown->getLabel() != nullptr ? shown->getLabel()->getText() : shown->getButtonText();
        auto& picker = view->getMessageBox();
        // Whether a selection is expected is worked out from the picker's own items, which are
        // refilled for each control. Knob 65, for example, has the caption Pan.1, and the picker
        // must show just that if it is listed, or else be empty.
        auto listed = false;

        for (int i = 0; i < picker.getNumItems(); ++i)
            listed = listed || picker.getItemText (i) == caption;

        EXPECT_EQ (picker.getText(), listed ? caption : juce::String()) << "control " << id;
    }
}

TEST_F (MainView, LaysOutBoxesButtonsAndSections)
{
    // All bounds are in the view's coordinates. The control section reaches to 786 + 450 = 1236
    // and 22 + 576 = 598, beyond the view's 1000 by 576, so its right and lower parts are cut off.
    // Neighbours may overlap too: the protocol box ends at 503 while the type label starts at 499.
    const struct
    {
        juce::Component* component;
        juce::Rectangle<int> bounds;
    } cases[] = {
        { &view->getProtocolBox(), { 50, 481, 110, 22 } },
        { &view->getTypeLabel(), { 50, 499, 110, 22 } },
        { &view->getMessageBox(), { 316, 517, 200, 22 } },
        { &view->getRotationBox(), { 524, 517, 140, 22 } },
        { &view->getUpgradeButton(), { 47, 546, 94, 23 } },
        { &view->getConnectButton(), { 325, 546, 94, 23 } },
        { &view->getSaveButton(), { 643, 546, 94, 23 } },
        { &view->getMixerSection(), { 0, 64, 786, 500 } },
        { &view->getControlSection(), { 786, 22, 450, 576 } },
    };

    // Where each sits in the view, whichever part holds it.
    for (const auto& c : cases)
        EXPECT_EQ (view->getLocalArea (c.component, c.component->getLocalBounds()), c.bounds) << c.component->getName();
}

} // namespace keyloom
