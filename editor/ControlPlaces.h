#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace keyloom
{

// Where each control sits on the unit: its name as a screen reader says it, and its cell in the
// grid that the arrow keys move through on the surface.
namespace ControlPlaces
{
    // "Strip 3 knob, Vantor", "Master fader", "Jog wheel left turn, layer 1". The strips' controls
    // name the unit shown, since both units have them.
    juce::String titleOf (int controlId, bool extender);

    // Rows run top to bottom; columns left to right, two for each strip (the knob's column and the
    // buttons' column), two for the master fader's strip, two for the transport and the jog wheel. A
    // control may span columns.
    struct Cell
    {
        int row, firstColumn, lastColumn;

        bool holds (int atRow, int column) const { return row == atRow && column >= firstColumn && column <= lastColumn; }
    };

    constexpr int rowCount = 10;
    constexpr int columnCount = 20;

    // The jog ids of every layer sit where the jog wheel's halves do; the lock light has no cell,
    // since it is not a control anyone picks.
    std::optional<Cell> cellOf (int controlId);
} // namespace ControlPlaces

} // namespace keyloom
