#pragma once

#include <juce_graphics/juce_graphics.h>

namespace keyloom
{

// The editor's pictures, each painted into a new image of the size the editor draws it at, times
// the scale: at scale 2 every edge is as sharp on a screen of twice the density as at 1 on a
// plain one. At scale 1 they are the pictures compiled into the editor.
namespace Artwork
{
    juce::Image paintBackground (bool withControlSection, float scale = 1.0f);
    juce::Image paintLogo (float scale = 1.0f);
    juce::Image paintNamePlate (bool extender, float scale = 1.0f);
    juce::Image paintIcon();

    // The master view as the editor composes it from these pictures, with every button and caption
    // label outlined and sample captions, to check that the controls sit on their drawn counterparts.
    juce::Image paintOverlay (const juce::Image& background, const juce::Image& logo, const juce::Image& plate);
} // namespace Artwork

} // namespace keyloom
