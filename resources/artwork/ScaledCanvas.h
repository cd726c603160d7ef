#pragma once

#include <juce_graphics/juce_graphics.h>

namespace keyloom
{

namespace Artwork
{
    // An image of width × height times the scale, and a context on it that draws in width × height
    // pixels, so that a picture's drawing code is the same at every scale.
    struct ScaledCanvas
    {
        ScaledCanvas (int width, int height, float scale)
            : image (juce::Image::ARGB, juce::roundToInt ((float) width * scale), juce::roundToInt ((float) height * scale), true)
            , g (image)
        {
            g.addTransform (juce::AffineTransform::scale (scale));
        }

        juce::Image image;
        juce::Graphics g;
    };
} // namespace Artwork

} // namespace keyloom
