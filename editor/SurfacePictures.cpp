#include "SurfacePictures.h"

#include "KeyloomArt.h"

namespace
{
const juce::Image& decodedOnce (juce::Image& image, const void* data, int size)
{
    if (! image.isValid())
        image = juce::ImageCache::getFromMemory (data, size);

    return image;
}
} // namespace

const juce::Image& SurfacePictures::logo() { return decodedOnce (logoImage, KeyloomArt::logo_png, KeyloomArt::logo_pngSize); }

const juce::Image& SurfacePictures::namePlate (bool extender)
{
    if (extender)
        return decodedOnce (namePlates[1], KeyloomArt::platesurel_png, KeyloomArt::platesurel_pngSize);

    return decodedOnce (namePlates[0], KeyloomArt::platevantor_png, KeyloomArt::platevantor_pngSize);
}

const juce::Image& SurfacePictures::background (bool extender)
{
    if (extender)
        return decodedOnce (backgrounds[1], KeyloomArt::bgex_png, KeyloomArt::bgex_pngSize);

    return decodedOnce (backgrounds[0], KeyloomArt::bg_png, KeyloomArt::bg_pngSize);
}

juce::Image SurfacePictures::windowIcon() { return juce::ImageCache::getFromMemory (KeyloomArt::icon64_png, KeyloomArt::icon64_pngSize); }
