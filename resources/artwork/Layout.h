#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Where the editor puts its clickable controls and caption labels, in main-view pixels. The
// pictures must draw every control exactly under its button and a light strip under every caption.
namespace Layout
{
// How a control is drawn; the cap kinds differ only in their colours.
enum class Look
{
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

struct Control
{
    juce::Rectangle<int> bounds;
    Look look;
};

struct Caption
{
    juce::Rectangle<int> bounds;
    float fontHeight;
    juce::String sample; // a caption the editor may show there, for the overlay
};

const juce::Rectangle<int> logoArea { 34, 24, 78, 25 };
const juce::Rectangle<int> plateArea { 201, 24, 430, 40 };

constexpr int stripCount = 8;

// The body of the surface: the main view's panel, which the pictures cover.
juce::Rectangle<int> bodyArea (bool withControlSection);

// The column of a channel strip below the display, 0..7; column 8 is the master channel of the
// control section, which lines up with the strips.
juce::Rectangle<int> stripColumn (int strip);

std::vector<Control> controls (bool withControlSection);
std::vector<Caption> captions (bool withControlSection);
} // namespace Layout
