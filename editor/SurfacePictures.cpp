/*
 * Supplies the surface's images, each from a slot that holds one image and the scale it was made
 * for. A request goes through pictureFor, which returns the slot's image or refills it first, from
 * the compiled PNG near scale 1 and from Artwork at other scales. The returned reference is to the
 * slot itself, so a later request at another scale changes what it refers to.
 */
#include "SurfacePictures.h"

#include "Artwork.h"
#include "KeyloomArt.h"

namespace keyloom
{

namespace
{
    struct Compiled
    {
        const void* data;
        int size;
    };

    // Scales closer than this to 1 show the compiled pictures: a desktop's scale arrives with rounding
    // errors of a float.
    bool isPlainScale (float scale) { return std::abs (scale - 1.0f) < 0.01f; }

    template <typename Picture, typename Draw>
    const juce::Image& pictureFor (Picture& picture, float scale, Compiled compiled, Draw draw)
    {
        // An empty slot is filled whatever its scale. The comparison is with the scale the image
        // was made for: one made at 1.25 still serves 1.255, but 1.5 replaces it.
        if (! picture.image.isValid() || std::abs (picture.scale - scale) >= 0.01f)
        {
            picture.image = isPlainScale (scale) ? juce::ImageCache::getFromMemory (compiled.data, compiled.size) : draw (scale);
            picture.scale = scale;
        }

        return picture.image;
    }
} // namespace

// The logo is drawn at half its size.
const juce::Image& SurfacePictures::logo (float scale)
{
    return pictureFor (logoPicture, scale, { KeyloomArt::logo_png, KeyloomArt::logo_pngSize }, [] (float s)
                       { return Artwork::paintLogo (s / 2.0f); });
}

const juce::Image& SurfacePictures::namePlate (bool extender, float scale)
{
    // Each layout has its own slot, so switching layouts at an unchanged scale draws nothing
    // again.
    auto& picture = namePlates[extender ? 1 : 0];
    const Compiled compiled = extender ? Compiled { KeyloomArt::platesurel_png, KeyloomArt::platesurel_pngSize }
                                       : Compiled { KeyloomArt::platevantor_png, KeyloomArt::platevantor_pngSize };
    return pictureFor (picture, scale, compiled, [extender] (float s)
                       { return Artwork::paintNamePlate (extender, s); });
}

const juce::Image& SurfacePictures::background (bool extender, float scale)
{
    auto& picture = backgrounds[extender ? 1 : 0];
    const Compiled compiled = extender ? Compiled { KeyloomArt::bgex_png, KeyloomArt::bgex_pngSize }
                                       : Compiled { KeyloomArt::bg_png, KeyloomArt::bg_pngSize };
    return pictureFor (picture, scale, compiled, [extender] (float s)
                       { return Artwork::paintBackground (! extender, s); });
}

juce::Image SurfacePictures::windowIcon() { return juce::ImageCache::getFromMemory (KeyloomArt::icon64_png, KeyloomArt::icon64_pngSize); }

} // namespace keyloom
