/*
 * Keeps the positions of one channel strip and of the control section in two fixed tables and
 * derives all other positions from them. stripPlace() shifts a row of strip 1 sideways to the
 * wanted strip, and sectionPlace() looks a child up by its number; both answer in their own
 * section's pixels. placesInView() calls them for each strip and child and adds the section's
 * origin, so its results are in main-view pixels. Changing a table row therefore moves the control
 * wherever these functions are used.
 */
#include "SurfaceGeometry.h"

namespace keyloom
{

namespace SurfaceGeometry
{
    namespace
    {
        // clang-format off
    // Strip 1, by StripRow.
    const Place stripPlaces[] = {
        { { 27,  47, 51, 24 }, Look::caption,   15.0f },
        { { 27,  71, 53, 32 }, Look::knob,       0.0f },
        { { 28, 102, 50, 21 }, Look::knobPush,   0.0f },
        { { 28, 118, 51, 24 }, Look::caption,   15.0f },
        { { 63, 152, 28, 15 }, Look::caption,   15.0f },
        { { 76, 216, 33, 34 }, Look::selectCap,  0.0f },
        { { 29, 229, 49, 15 }, Look::caption,   15.0f },
        { { 68, 246, 49, 15 }, Look::caption,   13.0f },
        { { 38, 253, 29, 59 }, Look::fader,      0.0f },
        { { 76, 260, 33, 34 }, Look::muteCap,    0.0f },
        { { 68, 290, 49, 15 }, Look::caption,   13.0f },
        { { 76, 305, 33, 34 }, Look::soloCap,    0.0f },
        { { 38, 311, 29, 33 }, Look::touchCap,   0.0f },
        { { 68, 335, 49, 15 }, Look::caption,   13.0f },
        { { 80, 350, 26, 26 }, Look::recCap,     0.0f },
        { { 29, 350, 49, 15 }, Look::caption,   15.0f },
        { { 68, 375, 49, 15 }, Look::caption,   13.0f },
    };

    // The master channel, transport, navigation and jog wheel, by child number 1..38.
    const Place sectionPlaces[] = {
        { {  29, 194, 28, 15 }, Look::caption,   15.0f },
        { {  -5, 271, 49, 15 }, Look::caption,   13.0f },
        { {  -5, 392, 49, 15 }, Look::caption,   13.0f },
        { {  34, 288, 49, 15 }, Look::caption,   13.0f },
        { {  34, 332, 49, 15 }, Look::caption,   13.0f },
        { {  34, 377, 49, 15 }, Look::caption,   13.0f },
        { {  34, 417, 49, 15 }, Look::caption,   13.0f },
        { {   4, 353, 29, 33 }, Look::touchCap,   0.0f },
        { {  42, 258, 33, 34 }, Look::selectCap,  0.0f },
        { {  42, 302, 33, 34 }, Look::muteCap,    0.0f },
        { {  42, 347, 33, 34 }, Look::soloCap,    0.0f },
        { {  46, 392, 26, 26 }, Look::lockLed,    0.0f },
        { {  97,  67, 33, 34 }, Look::plainCap,   0.0f },
        { { 147,  67, 33, 34 }, Look::plainCap,   0.0f },
        { {  97, 113, 33, 34 }, Look::plainCap,   0.0f },
        { { 147, 113, 33, 34 }, Look::plainCap,   0.0f },
        { {  97, 159, 33, 34 }, Look::plainCap,   0.0f },
        { { 147, 159, 33, 34 }, Look::plainCap,   0.0f },
        { {  97, 205, 33, 34 }, Look::playCap,    0.0f },
        { { 147, 205, 33, 34 }, Look::plainCap,   0.0f },
        { {  97, 250, 33, 34 }, Look::recCap,     0.0f },
        { { 147, 250, 33, 34 }, Look::plainCap,   0.0f },
        { {  94, 332, 47, 59 }, Look::jogHalf,    0.0f },
        { { 140, 332, 47, 59 }, Look::jogHalf,    0.0f },
        { {  96, 390, 88, 33 }, Look::darkCap,    0.0f },
        { { 101, 299, 26, 26 }, Look::layerCap,   0.0f },
        { { 150, 299, 26, 26 }, Look::layerCap,   0.0f },
        { {  89,  53, 49, 15 }, Look::caption,   15.0f },
        { { 139,  53, 49, 15 }, Look::caption,   15.0f },
        { {  89,  99, 49, 15 }, Look::caption,   15.0f },
        { { 139,  99, 49, 15 }, Look::caption,   15.0f },
        { {  89, 145, 49, 15 }, Look::caption,   15.0f },
        { { 139, 145, 49, 15 }, Look::caption,   15.0f },
        { {  89, 191, 49, 15 }, Look::caption,   15.0f },
        { { 139, 191, 49, 15 }, Look::caption,   15.0f },
        { {  89, 236, 49, 15 }, Look::caption,   15.0f },
        { { 139, 236, 49, 15 }, Look::caption,   15.0f },
        { {   4, 295, 29, 59 }, Look::fader,      0.0f },
    };
        // clang-format on

        static_assert (std::size (stripPlaces) == stripRowCount);
        // Both asserts compare lengths only. A row put in the wrong position still compiles, so
        // the first table must follow the order of StripRow and the second the child numbers.
        static_assert (std::size (sectionPlaces) == sectionChildCount);

        // Works on a copy, so the tables keep their values; size, look and font height carry over
        // unchanged.
        Place moved (Place place, juce::Point<int> by)
        {
            place.bounds += by;
            return place;
        }
    } // namespace

    // Leaves 12 pixels on the left and right: a view 1000 wide gives a body 976 wide. The height
    // does not depend on the view.
    juce::Rectangle<int> bodyArea (int viewWidth) { return { 12, 12, viewWidth - 24, 455 }; }

    Place stripPlace (StripRow row, int strip)
    {
        jassert (strip >= 1 && strip <= stripCount);
        // Strip 1 is shifted by 0. For the fader of strip 3, x is 38 + 94 × 2 = 226, while y stays
        // 253.
        return moved (stripPlaces[(size_t) row], { stripPitch * (strip - 1), 0 });
    }

    Place sectionPlace (int number)
    {
        // Child 1 is row 0 of the table. jassert checks in debug builds only, so callers must keep
        // to the range themselves.
        jassert (number >= 1 && number <= sectionChildCount);
        return sectionPlaces[(size_t) number - 1];
    }

    std::vector<Place> placesInView (bool withControlSection)
    {
        std::vector<Place> places;

        // Adds 8 × 17 = 136 places, so a row of strip s has index 17 × (s − 1) + row. mixerArea
        // starts at (0, 64), which puts the fader of strip 3 at (226, 317), index 42.
        for (int strip = 1; strip <= stripCount; ++strip)
            for (int row = 0; row < stripRowCount; ++row)
                places.push_back (moved (stripPlace ((StripRow) row, strip), mixerArea.getPosition()));

        // Child n follows at index 135 + n. The origin is (786, 22), so child 2 with x = -5 lands
        // at x = 781, slightly left of the section.
        if (withControlSection)
            for (int number = 1; number <= sectionChildCount; ++number)
                places.push_back (moved (sectionPlace (number), controlSectionOrigin));

        return places;
    }
} // namespace SurfaceGeometry

} // namespace keyloom
