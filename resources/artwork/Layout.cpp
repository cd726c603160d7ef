/*
 * Holds tables of controls and captions for one channel strip and for the control section, each in
 * the pixels of its own section. The functions controls and captions turn them into main-view
 * pixels: the strip tables are repeated once per strip, one pitch further right each time, and the
 * section tables follow when asked for. The tables are constant, so each call builds a fresh
 * vector with the same places in the same order.
 */
#include "Layout.h"

namespace Layout
{
namespace
{
    // Added to the strip places: strip 2's knob lands at x 27 + 94 = 121, y 71 + 64 = 135.
    const juce::Point<int> mixerOrigin { 0, 64 };
    // Keeps the master channel level with the strips: its touch cap at 4, 353 lands at 790, 375,
    // where a ninth strip's would be, at 38 + 8 * 94 and 311 + 64.
    const juce::Point<int> controlSectionOrigin { 786, 22 };
    constexpr int stripPitch = 94;

    // One channel strip, strip 1, in mixer-section pixels.
    const Control stripControls[] = {
        { { 27, 71, 53, 32 }, Look::knob },
        { { 28, 102, 50, 21 }, Look::knobPush },
        { { 76, 216, 33, 34 }, Look::selectCap },
        { { 38, 253, 29, 59 }, Look::fader },
        { { 76, 260, 33, 34 }, Look::muteCap },
        { { 76, 305, 33, 34 }, Look::soloCap },
        { { 38, 311, 29, 33 }, Look::touchCap },
        { { 80, 350, 26, 26 }, Look::recCap },
    };

    // "@" stands for the strip number.
    const Caption stripCaptions[] = {
        { { 27, 47, 51, 24 }, 15.0f, "CC16" },
        { { 28, 118, 51, 24 }, 15.0f, " G#(1)" },
        { { 63, 152, 28, 15 }, 15.0f, "(@)" },
        { { 29, 229, 49, 15 }, 15.0f, "PB.@" },
        { { 68, 246, 49, 15 }, 13.0f, "C#(1)" },
        { { 68, 290, 49, 15 }, 13.0f, " F(0)" },
        { { 68, 335, 49, 15 }, 13.0f, " A(-1)" },
        { { 29, 350, 49, 15 }, 15.0f, "G#(6)" },
        { { 68, 375, 49, 15 }, 13.0f, " C(-1)" },
    };

    // The master channel, transport, navigation and jog wheel, in control-section pixels.
    const Control sectionControls[] = {
        { { 4, 353, 29, 33 }, Look::touchCap },
        { { 42, 258, 33, 34 }, Look::selectCap },
        { { 42, 302, 33, 34 }, Look::muteCap },
        { { 42, 347, 33, 34 }, Look::soloCap },
        { { 46, 392, 26, 26 }, Look::lockLed },
        { { 97, 67, 33, 34 }, Look::plainCap },
        { { 147, 67, 33, 34 }, Look::plainCap },
        { { 97, 113, 33, 34 }, Look::plainCap },
        { { 147, 113, 33, 34 }, Look::plainCap },
        { { 97, 159, 33, 34 }, Look::plainCap },
        { { 147, 159, 33, 34 }, Look::plainCap },
        { { 97, 205, 33, 34 }, Look::playCap },
        { { 147, 205, 33, 34 }, Look::plainCap },
        { { 97, 250, 33, 34 }, Look::recCap },
        { { 147, 250, 33, 34 }, Look::plainCap },
        { { 94, 332, 47, 59 }, Look::jogHalf },
        { { 140, 332, 47, 59 }, Look::jogHalf },
        { { 96, 390, 88, 33 }, Look::darkCap },
        { { 101, 299, 26, 26 }, Look::layerCap },
        { { 150, 299, 26, 26 }, Look::layerCap },
        { { 4, 295, 29, 59 }, Look::fader },
    };

    // A negative x reaches left of the section's origin: -5 lands at 781 in the view, so that a
    // caption 49 wide sits about centred on the 29 wide fader.
    const Caption sectionCaptions[] = {
        { { 29, 194, 28, 15 }, 15.0f, "(M)" },
        { { -5, 271, 49, 15 }, 13.0f, "PB.9" },
        { { -5, 392, 49, 15 }, 13.0f, "G#(6)" },
        { { 34, 288, 49, 15 }, 13.0f, " C(3)" },
        { { 34, 332, 49, 15 }, 13.0f, "C#(3)" },
        { { 34, 377, 49, 15 }, 13.0f, " D(3)" },
        { { 34, 417, 49, 15 }, 13.0f, "Lock" },
        { { 89, 53, 49, 15 }, 15.0f, " E(3)" },
        { { 139, 53, 49, 15 }, 15.0f, " F(3)" },
        { { 89, 99, 49, 15 }, 15.0f, "F#(3)" },
        { { 139, 99, 49, 15 }, 15.0f, " G(3)" },
        { { 89, 145, 49, 15 }, 15.0f, "G#(3)" },
        { { 139, 145, 49, 15 }, 15.0f, " A(3)" },
        { { 89, 191, 49, 15 }, 15.0f, "A#(3)" },
        { { 139, 191, 49, 15 }, 15.0f, " B(3)" },
        { { 89, 236, 49, 15 }, 15.0f, " C(4)" },
        { { 139, 236, 49, 15 }, 15.0f, "C#(4)" },
    };
} // namespace

juce::Rectangle<int> stripColumn (int strip)
{
    // Strip 0 spans x 25 to 119, and the master as strip 8 starts at 25 + 8 * 94 = 777.
    return { 25 + strip * stripPitch, 108, stripPitch, 352 };
}

juce::Rectangle<int> bodyArea (bool withControlSection)
{
    // The margin of 12 on both sides leaves a body 976 wide with the control section and 762
    // without it.
    const int viewWidth = withControlSection ? 1000 : controlSectionOrigin.x;
    return { 12, 12, viewWidth - 24, 455 };
}

std::vector<Control> controls (bool withControlSection)
{
    std::vector<Control> placed;

    // Each control is copied out before it is moved, so the table keeps its section pixels.
    for (int strip = 0; strip < stripCount; ++strip)
        for (auto control : stripControls)
            placed.push_back ({ control.bounds + mixerOrigin.translated (strip * stripPitch, 0), control.look });

    if (withControlSection)
        for (auto control : sectionControls)
            placed.push_back ({ control.bounds + controlSectionOrigin, control.look });

    return placed;
}

std::vector<Caption> captions (bool withControlSection)
{
    std::vector<Caption> placed;

    // The loop counts strips from 0 while the captions count from 1: for strip 0, "(@)" becomes
    // "(1)" and "PB.@" becomes "PB.1".
    for (int strip = 0; strip < stripCount; ++strip)
        for (auto caption : stripCaptions)
            placed.push_back ({ caption.bounds + mixerOrigin.translated (strip * stripPitch, 0),
                                caption.fontHeight,
                                juce::String (caption.sample).replace ("@", juce::String (strip + 1)) });

    if (withControlSection)
        for (auto caption : sectionCaptions)
            placed.push_back ({ caption.bounds + controlSectionOrigin, caption.fontHeight, caption.sample });

    return placed;
}
} // namespace Layout
