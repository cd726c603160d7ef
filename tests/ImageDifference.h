#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>

namespace keyloom
{

// The largest difference of one colour channel or alpha between two images at the same pixel; 256
// when their sizes differ, so that no tolerance accepts that.
inline int largestDifference (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return 256;

    int largest = 0;

    for (int y = 0; y < a.getHeight(); ++y)
    {
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y);
            const auto q = b.getPixelAt (x, y);

            for (const auto difference : { p.getRed() - q.getRed(), p.getGreen() - q.getGreen(), p.getBlue() - q.getBlue(), p.getAlpha() - q.getAlpha() })
                largest = std::max (largest, std::abs (difference));
        }
    }

    return largest;
}

} // namespace keyloom
