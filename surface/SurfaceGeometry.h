#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace keyloom
{

// The one table of where the surface's controls and caption labels sit. The editor places its
// buttons and labels there; the artwork draws every control exactly under its button and a light
// strip under every caption, so both must read the same rectangles.
namespace SurfaceGeometry
{
    // What the artwork draws at a place: a caption strip under a label, or a control. The cap kinds
    // differ only in their colours.
    enum class Look
    {
        caption,
        knob,
        knobPush,
        fader,
        jogHalf,
        lockLed,
        layerCap,
        plainCap,
        selectCap,
        muteCap,
        soloCap,
        touchCap,
        recCap,
        playCap,
        darkCap
    };

    struct Place
    {
        juce::Rectangle<int> bounds;
        Look look;
        float fontHeight; // of a caption's text; 0 for a control

        bool isCaption() const { return look == Look::caption; }
    };

    // The main view's areas, in main-view pixels.
    const juce::Rectangle<int> logoArea { 34, 24, 78, 25 };
    const juce::Rectangle<int> plateArea { 201, 24, 430, 40 };
    const juce::Rectangle<int> mixerArea { 0, plateArea.getBottom(), 786, 500 };
    const juce::Point<int> controlSectionOrigin { mixerArea.getRight(), 22 };

    // The surface's body, the panel behind the pictures, in a main view of this width.
    juce::Rectangle<int> bodyArea (int viewWidth);

    // The rows of a channel strip, top to bottom.
    enum class StripRow
    {
        knobCaption,
        knob,
        knobPush,
        knobPushCaption,
        channelNumber,
        select,
        faderCaption,
        selectCaption,
        fader,
        mute,
        muteCaption,
        solo,
        touch,
        soloCaption,
        rec,
        touchCaption,
        recCaption
    };

    constexpr int stripRowCount = 17;
    constexpr int stripCount = 8;
    constexpr int stripPitch = 94;

    // A row of strip 1..8, in mixer-section pixels: strip s lies 94 × (s − 1) right of strip 1.
    Place stripPlace (StripRow row, int strip);

    // The control section's children, numbered 1..38 in the order the section adds them, in
    // control-section pixels.
    constexpr int sectionChildCount = 38;
    Place sectionPlace (int number);

    // Every place in main-view pixels: the strips one after another, each row by row, then the
    // control section's children by number.
    std::vector<Place> placesInView (bool withControlSection);
} // namespace SurfaceGeometry

} // namespace keyloom
