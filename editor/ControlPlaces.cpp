/*
 * Turns a control id into the title a screen reader says and into its cell on the arrow-key grid,
 * both read from the same two tables. An id is looked up first among the strips, where one row
 * stands for a run of consecutive ids, then among the master controls, where the jog ids of every
 * layer share one pair of rows. Nothing is kept between calls, and an id in neither table gives an
 * empty title and no cell.
 */
#include "ControlPlaces.h"

#include "ControlTypes.h"
#include "ProductCatalogue.h"
#include "SurfaceGeometry.h"

namespace keyloom
{

namespace ControlPlaces
{
    namespace
    {
        // A row of all eight strips: strip s has firstId + s - 1, in the strip's knob column (0) or
        // button column (1).
        struct StripControl
        {
            // The id on strip 1; the other strips follow without gaps, so the runs of two rows
            // must not overlap. The faders, for example, take 77 to 84.
            int firstId;
            const char* name;
            int row, column;
        };

        // clang-format off
    constexpr StripControl stripControls[] = {
        { 65, "knob",          1, 0 },
        { 33, "knob push",     2, 0 },
        { 25, "select button", 5, 1 },
        { 77, "fader",         6, 0 },
        { 17, "mute button",   6, 1 },
        { 41, "fader touch",   8, 0 },
        {  9, "solo button",   8, 1 },
        {  1, "record button", 9, 1 },
    };

    // The master unit's own controls; a row of -1 has no cell.
    struct MasterControl
    {
        // For a jog half this has to be the layer-0 id, since lookups fold the other layers onto
        // it before comparing.
        int id;
        const char* title;
        int row, firstColumn, lastColumn;
    };

    // Columns start at 16 because the eight strips fill 0 to 15, two each.
    constexpr MasterControl masterControls[] = {
        { 52, "Master select button",    5, 17, 17 },
        { 85, "Master fader",            6, 16, 16 },
        { 51, "Master mute button",      6, 17, 17 },
        { 53, "Master fader touch",      8, 16, 16 },
        { 50, "Master solo button",      8, 17, 17 },
        { 49, "Lock light",             -1,  0,  0 },
        { 54, "Channel left button",     0, 18, 18 },
        { 55, "Channel right button",    0, 19, 19 },
        { 56, "Bank left button",        1, 18, 18 },
        { 57, "Bank right button",       1, 19, 19 },
        { 58, "Rewind button",           3, 18, 18 },
        { 59, "Fast forward button",     3, 19, 19 },
        { 60, "Play button",             4, 18, 18 },
        { 61, "Stop button",             4, 19, 19 },
        { 62, "Transport record button", 5, 18, 18 },
        { 63, "Loop button",             5, 19, 19 },
        { 75, "Jog layer 1 button",      6, 18, 18 },
        { 76, "Jog layer 2 button",      6, 19, 19 },
        { 73, "Jog wheel left turn",     7, 18, 18 },
        { 74, "Jog wheel right turn",    7, 19, 19 },
        { 64, "Scrub button",            9, 18, 19 },
    };
        // clang-format on

        constexpr int stripCount = SurfaceGeometry::stripCount;

        // Sets strip, counted from 1, only when a row is found. Id 67 lies in the knob run 65 to
        // 72 and gives strip 3.
        const StripControl* stripControlOf (int id, int& strip)
        {
            for (const auto& control : stripControls)
            {
                if (id >= control.firstId && id < control.firstId + stripCount)
                {
                    strip = id - control.firstId + 1;
                    return &control;
                }
            }

            return nullptr;
        }

        // The jog ids of layers 1 and 2 stand where the layer-0 ids do.
        int homeIdOf (int id)
        {
            const auto place = jogPlaceOf (id);
            return place.has_value() ? jogIdAt (0, place->direction) : id;
        }

        // The row may be one without a cell: the lock light still needs its title, so cellOf
        // checks the row number and titleOf does not.
        const MasterControl* masterControlOf (int id)
        {
            for (const auto& control : masterControls)
                if (control.id == homeIdOf (id))
                    return &control;

            return nullptr;
        }
    } // namespace

    juce::String titleOf (int controlId, bool extender)
    {
        int strip = 0;

        if (const auto* control = stripControlOf (controlId, strip))
        {
            const auto unit = productDisplayName (extender ? surelProduct : vantorProduct);
            return "Strip " + juce::String (strip) + " " + control->name + ", " + unit;
        }

        if (const auto* control = masterControlOf (controlId))
        {
            // Asks about the id passed in, not the row's: the row found is the layer-0 one, which
            // would lose the layer suffix.
            const auto place = jogPlaceOf (controlId);
            return juce::String (control->title) + (place.has_value() && place->layer > 0 ? ", layer " + juce::String (place->layer) : juce::String());
        }

        return {};
    }

    std::optional<Cell> cellOf (int controlId)
    {
        int strip = 0;

        if (const auto* control = stripControlOf (controlId, strip))
        {
            // Strip 3's select button, id 27, lands in column 2 * (3 - 1) + 1 = 5.
            const auto column = 2 * (strip - 1) + control->column;
            return Cell { control->row, column, column };
        }

        if (const auto* control = masterControlOf (controlId); control != nullptr && control->row >= 0)
            return Cell { control->row, control->firstColumn, control->lastColumn };

        return std::nullopt;
    }
} // namespace ControlPlaces

} // namespace keyloom
