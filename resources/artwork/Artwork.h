#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's pictures, each painted into a new image of the size the editor expects.
namespace Artwork
{
juce::Image paintBackground (bool withControlSection);
juce::Image paintLogo();
juce::Image paintNamePlate (const juce::String& model, const juce::String& tagline);
juce::Image paintIcon();

// The master view as the editor composes it from these pictures, with every button and caption
// label outlined and sample captions, to check that the controls sit on their drawn counterparts.
juce::Image paintOverlay (const juce::Image& background, const juce::Image& logo, const juce::Image& plate);
} // namespace Artwork
