/*
 * Keeps one selected control across the mixer and control sections and answers where controls lie.
 * A click goes through select, which clears all toggle states, updates the jog layer or direction
 * in the model's editor state if needed, then lights and focuses the result. The jog wheel has two
 * buttons that are rebound as the layer changes, so a jog id must be looked up with pictureOf
 * rather than buttonOf. Keyboard moves search the grid of ControlPlaces for shown, focusable
 * buttons.
 */
#include "SurfaceSelection.h"

#include "ControlPlaces.h"

#include <algorithm>

namespace keyloom
{

SurfaceSelection::SurfaceSelection (OrbiqPlus& model)
    : state (model.getEditorState())
    , mixerSection (model)
    , controlSection (model)
    , buttons (mixerSection.getButtons())
{
    const auto ownControls = controlSection.getButtons();
    // The order matters: searches through this list return the first match.
    buttons.insert (buttons.end(), ownControls.begin(), ownControls.end());

    state.jogLayer = 0;
    state.jogDirection = 0;
}

void SurfaceSelection::bindControls()
{
    mixerSection.bindControls();
    controlSection.bindControls();
}

// A lit layer button comes after the jog halves in the control section, so the jog half it shows
// is the one found.
MappableButton* SurfaceSelection::selected() const
{
    auto found = std::find_if (buttons.begin(), buttons.end(), [] (MappableButton* button)
                               { return button->getToggleState(); });
    return found != buttons.end() ? *found : nullptr;
}

void SurfaceSelection::clear()
{
    for (auto* button : buttons)
        button->setToggleState (false, juce::dontSendNotification);
}

MappableButton& SurfaceSelection::select (MappableButton& clicked)
{
    clear();
    const auto id = clicked.getControlId();
    const auto layerButton = std::find (jogLayerButtonIds.begin(), jogLayerButtonIds.end(), id);

    if (layerButton != jogLayerButtonIds.end())
    {
        // Layers count from 1, as 0 means no layer button is on. The second layer button gives 2;
        // clicked again while layer 2 is current, it sets 0.
        const auto layer = (int) (layerButton - jogLayerButtonIds.begin()) + 1;
        state.jogLayer = layer == state.jogLayer ? 0 : layer;
        return showJogHalf();
    }

    if (auto place = jogPlaceOf (id))
    {
        // Only the direction changes, so the half is shown in the layer that is already current.
        state.jogDirection = place->direction;
        return showJogHalf();
    }

    clicked.setToggleState (true, juce::dontSendNotification);
    focus (clicked);
    return clicked;
}

// The jog halves' "value" is not rewritten here: applyBoundValues keeps every jog id's value in
// line, and writing a layer's message into 73 and 74 would change what a saved file holds for
// the jog wheel.
MappableButton& SurfaceSelection::showJogHalf()
{
    // The halves are rebound first, so that the half lit and returned below stands for the new
    // layer's control.
    controlSection.bindJogPair();

    if (state.jogLayer > 0)
        controlSection.layerButtons[(size_t) state.jogLayer - 1]->setToggleState (true, juce::dontSendNotification);

    auto& shown = *controlSection.jogPair[(size_t) state.jogDirection];
    shown.setToggleState (true, juce::dontSendNotification);
    focus (shown);
    controlSection.jogPair[(size_t) (1 - state.jogDirection)]->refreshText();
    return shown;
}

MappableButton* SurfaceSelection::buttonOf (int controlId) const
{
    // Turned away before the search, so a button whose own id is 0 is not taken for a match.
    if (controlId == 0)
        return nullptr;

    auto found = std::find_if (buttons.begin(), buttons.end(), [controlId] (MappableButton* button)
                               { return button->getControlId() == controlId; });
    return found != buttons.end() ? *found : nullptr;
}

MappableButton* SurfaceSelection::pictureOf (int controlId) const
{
    // The half is found by direction alone, so it may be bound to another layer's id at the time.
    // Call showJogLayerOf first where the binding matters.
    if (auto place = jogPlaceOf (controlId))
        return controlSection.jogPair[(size_t) place->direction];

    return buttonOf (controlId);
}

// Leaves the direction and the toggle states as they are; the caller selects the half afterwards.
void SurfaceSelection::showJogLayerOf (int controlId)
{
    if (auto place = jogPlaceOf (controlId))
    {
        state.jogLayer = place->layer;
        controlSection.bindJogPair();
    }
}

MappableButton* SurfaceSelection::jogPartner (const MappableButton& control) const
{
    const auto place = jogPlaceOf (control.getControlId());

    if (! place.has_value() || place->layer != 0 || state.jogLayer != 0)
        return nullptr;

    // The partner follows from the current direction, not from the control's own place, so the
    // control passed in must be the half now selected.
    return controlSection.jogPair[(size_t) (1 - state.jogDirection)];
}

namespace
{
    // Shown in the view: the sections are hidden (the control section in the extender layout), never
    // the buttons themselves; this holds without a window too.
    bool isShown (const MappableButton& button)
    {
        return button.isVisible() && button.getParentComponent() != nullptr && button.getParentComponent()->isVisible();
    }
} // namespace

MappableButton* SurfaceSelection::shownAt (int row, int column) const
{
    for (auto* button : buttons)
        if (auto cell = ControlPlaces::cellOf (button->getControlId()); cell.has_value() && cell->holds (row, column) && isShown (*button) && button->getWantsKeyboardFocus())
            return button;

    return nullptr;
}

MappableButton* SurfaceSelection::neighbour (const MappableButton& from, Move move) const
{
    const auto start = ControlPlaces::cellOf (from.getControlId());

    if (! start.has_value())
        return nullptr;

    if (move == Move::left || move == Move::right)
    {
        const auto step = move == Move::left ? -1 : 1;

        // The search starts outside the control's own cell and steps over gaps. From a cell over
        // columns 4 and 5, right begins at column 6 and left at column 3.
        for (auto column = (step < 0 ? start->firstColumn : start->lastColumn) + step; column >= 0 && column < ControlPlaces::columnCount; column += step)
            if (auto* found = shownAt (start->row, column))
                return found;

        return nullptr;
    }

    // The control's own column is searched to its end before the other one is tried. The ^ 1 swaps
    // the columns of a pair: 4 gives 5, and 5 gives 4.
    const auto step = move == Move::up ? -1 : 1;

    // Columns come in pairs: the strip's other column, or the transport's.
    for (auto column : { start->firstColumn, start->firstColumn ^ 1 })
        for (auto row = start->row + step; row >= 0 && row < ControlPlaces::rowCount; row += step)
            if (auto* found = shownAt (row, column))
                return found;

    return nullptr;
}

void SurfaceSelection::focus (MappableButton& control)
{
    lastFocused = &control;
    control.grabKeyboardFocus();
}

MappableButton& SurfaceSelection::entryControl() const
{
    // The remembered control may be gone, which makes the SafePointer null, or hidden with its
    // section after a change of layout; the selected one may be missing or hidden too.
    for (auto* candidate : { lastFocused.getComponent(), selected() })
        if (candidate != nullptr && isShown (*candidate))
            return *candidate;

    return *mixerSection.buttonAt (MixerSection::Row::knob, 1);
}

} // namespace keyloom
