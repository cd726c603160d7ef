#include "EditorTestSupport.h"

namespace keyloom
{

// The surface and the view without a mouse: the arrow keys move between the controls by their
// places, Return and Space select as a click does, and Tab goes from region to region.
class SurfaceKeyboard : public EditorTest
{
protected:
    using Move = SurfaceSelection::Move;

    // Where a move lands from a control; the control itself where the move goes nowhere.
    int moveFrom (int id, Move move)
    {
        auto* from = view->getSurface().pictureOf (id);
        EXPECT_NE (from, nullptr) << "control " << id;
        auto* to = from != nullptr ? view->getSurface().neighbour (*from, move) : nullptr;
        return to != nullptr ? to->getControlId() : id;
    }

    // Where Tab (or Shift+Tab) goes from a component, through the view's own order.
    juce::Component* tabFrom (juce::Component* current, bool forwards)
    {
        auto traverser = view->createKeyboardFocusTraverser();
        return forwards ? traverser->getNextComponent (current) : traverser->getPreviousComponent (current);
    }

    std::vector<juce::Component*> tabRound()
    {
        std::vector<juce::Component*> round;

        for (auto* at = tabFrom (view.get(), true); round.size() < 20 && (round.empty() || at != round.front()); at = tabFrom (at, true))
            round.push_back (at);

        return round;
    }
};

TEST_F (SurfaceKeyboard, ArrowsMoveByPlaceInBothLayouts)
{
    const struct
    {
        bool extender;
        int from;
        Move move;
        int to;
    } cases[] = {
        // Along a row and across strips; nothing past the first strip.
        { false, 65, Move::right, 66 },
        { false, 66, Move::left, 65 },
        { false, 65, Move::left, 65 },
        { false, 17, Move::left, 77 },
        { false, 17, Move::right, 78 },
        { false, 25, Move::right, 26 },
        // Down a strip's knob column, and into its button column where the knob column ends.
        { false, 65, Move::down, 33 },
        { false, 33, Move::down, 77 },
        { false, 77, Move::down, 41 },
        { false, 41, Move::down, 1 },
        { false, 25, Move::down, 17 },
        { false, 9, Move::down, 1 },
        { false, 1, Move::down, 1 },
        { false, 25, Move::up, 33 },
        // Into the master section and through it.
        { false, 24, Move::right, 85 },
        { false, 85, Move::right, 51 },
        { false, 51, Move::right, 75 },
        { false, 72, Move::right, 56 },
        { false, 56, Move::up, 54 },
        { false, 54, Move::up, 54 },
        { false, 63, Move::down, 76 },
        { false, 76, Move::down, 74 },
        { false, 74, Move::down, 64 },
        { false, 64, Move::up, 73 },
        { false, 64, Move::left, 8 },
        { false, 53, Move::left, 16 },
        // The extender ends with its eighth strip.
        { true, 72, Move::right, 72 },
        { true, 24, Move::right, 24 },
        { true, 65, Move::down, 33 },
        { true, 72, Move::left, 71 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((c.extender ? "Surel, from " : "Vantor, from ") + juce::String (c.from) + " move " + juce::String ((int) c.move));
        view->showExtender (c.extender);
        EXPECT_EQ (moveFrom (c.from, c.move), c.to);
    }
}

// In jog layer 1 the jog wheel's halves stand for controls 86 and 87, in the same places.
TEST_F (SurfaceKeyboard, TheJogWheelKeepsItsPlaceInEveryLayer)
{
    clickControl (75);
    ASSERT_EQ (view->getControlSection().jogPair[0]->getControlId(), 86);

    EXPECT_EQ (moveFrom (86, Move::up), 75);
    EXPECT_EQ (moveFrom (86, Move::right), 87);
    EXPECT_EQ (moveFrom (75, Move::down), 86);
}

// The lock light is no control anyone picks: the keys pass over it as the mouse does.
TEST_F (SurfaceKeyboard, NoMoveLandsOnTheLockLight)
{
    for (int id = firstControlId; id <= lastControlId; ++id)
    {
        if (id == 49 || (jogPlaceOf (id).has_value() && jogPlaceOf (id)->layer > 0))
            continue;

        for (auto move : { Move::left, Move::right, Move::up, Move::down })
            EXPECT_NE (moveFrom (id, move), 49) << "from " << id;
    }
}

TEST_F (SurfaceKeyboard, ReturnAndSpaceSelectAsAClickDoes)
{
    chooseMode (ControlMode::UserMcp);
    clickControl (67);
    const auto clicked = selectedText (view->getMessageBox());
    clickControl (1);

    const struct
    {
        int id;
        int key;
        int selected;
    } cases[] = {
        { 67, juce::KeyPress::returnKey, 67 },
        { 1, juce::KeyPress::spaceKey, 1 },
        { 76, juce::KeyPress::spaceKey, 88 }, // the layer button shows the jog wheel's left half in layer 2
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        view->getSurface().pictureOf (c.id)->keyPressed (juce::KeyPress (c.key));
        dispatchWhatIsQueued();
        ASSERT_NE (view->selectedControl(), nullptr);
        EXPECT_EQ (view->selectedControl()->getControlId(), c.selected);

        if (c.id == 67)
        {
            EXPECT_EQ (selectedText (view->getMessageBox()), clicked);
        }
    }
}

// Tab goes round the regions in reading order: the surface as one stop, then the enabled pickers
// and boxes row by row, then the command buttons left to right.
TEST_F (SurfaceKeyboard, TabGoesRoundTheRegionsInReadingOrder)
{
    auto* knob1 = view->getSurface().pictureOf (65);
    const std::vector<juce::Component*> inMackie { knob1, &view->getModeBox(), &view->getUpgradeButton(), &view->getConnectButton(), &view->getSendButton(), &view->getLoadButton(), &view->getSaveButton() };
    EXPECT_EQ (tabRound(), inMackie);

    chooseMode (ControlMode::UserMcp);
    clickControl (66);
    auto* knob2 = view->getSurface().pictureOf (66);
    const std::vector<juce::Component*> inUserMcp { knob2, &view->getProtocolBox(), &view->getModeBox(), &view->getTypeBox(), &view->getChannelBox(), &view->getMessageBox(), &view->getRotationBox(), &view->getUpgradeButton(), &view->getConnectButton(), &view->getSendButton(), &view->getLoadButton(), &view->getSaveButton() };
    EXPECT_EQ (tabRound(), inUserMcp);

    // Every control of the surface counts as the surface's stop; Shift+Tab goes back.
    EXPECT_EQ (tabFrom (view->getSurface().pictureOf (1), true), &view->getProtocolBox());
    EXPECT_EQ (tabFrom (&view->getProtocolBox(), false), knob2);
    EXPECT_EQ (tabFrom (knob2, false), &view->getSaveButton());
}

// Tab comes back to the surface where the arrow keys left it, while that control is shown.
TEST_F (SurfaceKeyboard, TabReturnsToTheControlLastReached)
{
    auto& surface = view->getSurface();
    surface.focus (*surface.pictureOf (56));
    EXPECT_EQ (tabFrom (&view->getModeBox(), false), surface.pictureOf (56));

    press ('X');
    EXPECT_EQ (tabFrom (&view->getModeBox(), false), surface.pictureOf (65));
}

} // namespace keyloom
