#include "Artwork.h"
#include "../ImageDifference.h"
#include "KeyloomArt.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

namespace keyloom
{

namespace
{
    juce::Image decode (const char* data, int size)
    {
        return juce::ImageFileFormat::loadFrom (data, (size_t) size);
    }

    // A drawn picture as keyloom-artwork writes it: PNG keeps colours unpremultiplied, which rounds
    // the half-transparent edges differently from the drawing.
    juce::Image asWritten (const juce::Image& drawn)
    {
        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream (drawn, png);
        return decode (static_cast<const char*> (png.getData()), (int) png.getDataSize());
    }

    struct Picture
    {
        const char* name;
        const char* data;
        int size;
        int width;
        int height;
    };

    // The sizes the main view and the window draw them at.
    const Picture pictures[] = {
        { "logo", KeyloomArt::logo_png, KeyloomArt::logo_pngSize, 156, 50 },
        { "plate-vantor", KeyloomArt::platevantor_png, KeyloomArt::platevantor_pngSize, 430, 40 },
        { "plate-surel", KeyloomArt::platesurel_png, KeyloomArt::platesurel_pngSize, 430, 40 },
        { "bg", KeyloomArt::bg_png, KeyloomArt::bg_pngSize, 1000, 600 },
        { "bg-ex", KeyloomArt::bgex_png, KeyloomArt::bgex_pngSize, 1000, 600 },
        { "window icon", KeyloomArt::icon64_png, KeyloomArt::icon64_pngSize, 64, 64 },
    };
} // namespace

TEST (Artwork, EveryPictureDecodesToTheSizeItIsDrawnAt)
{
    for (auto& picture : pictures)
    {
        const auto image = decode (picture.data, picture.size);
        ASSERT_TRUE (image.isValid()) << picture.name;
        EXPECT_EQ (image.getWidth(), picture.width) << picture.name;
        EXPECT_EQ (image.getHeight(), picture.height) << picture.name;
    }
}

// The view's boxes and buttons below the surface sit on its light background, and the extender
// view is 786 wide: the backgrounds must cover only the surface body.
TEST (Artwork, BackgroundsCoverOnlyTheSurfaceBody)
{
    const auto master = decode (KeyloomArt::bg_png, KeyloomArt::bg_pngSize);
    const auto extender = decode (KeyloomArt::bgex_png, KeyloomArt::bgex_pngSize);

    for (auto& image : { master, extender })
    {
        EXPECT_EQ (image.getPixelAt (400, 240).getAlpha(), 255);
        EXPECT_EQ (image.getPixelAt (400, 500).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (5, 240).getAlpha(), 0);
    }

    EXPECT_EQ (master.getPixelAt (900, 240).getAlpha(), 255);
    EXPECT_EQ (extender.getPixelAt (780, 240).getAlpha(), 0);
}

// The compiled pictures are what the artwork draws from the surface geometry: a change of either
// that is not followed by new PNGs (keyloom-artwork resources) fails here, so the pictures the
// editor shows at scale 1 and those it draws at other scales cannot drift apart.
TEST (Artwork, TheCompiledPicturesAreTheArtworkDrawnAtScaleOne)
{
#if JUCE_WINDOWS
    // The committed pictures are drawn on Linux; the Windows build draws their edges otherwise.
    GTEST_SKIP() << "the pictures are made and compared on Linux";
#endif
    const struct
    {
        const char* name;
        const char* data;
        int size;
        juce::Image drawn;
    } drawings[] = {
        { "logo", KeyloomArt::logo_png, KeyloomArt::logo_pngSize, Artwork::paintLogo() },
        { "plate-vantor", KeyloomArt::platevantor_png, KeyloomArt::platevantor_pngSize, Artwork::paintNamePlate (false) },
        { "plate-surel", KeyloomArt::platesurel_png, KeyloomArt::platesurel_pngSize, Artwork::paintNamePlate (true) },
        { "bg", KeyloomArt::bg_png, KeyloomArt::bg_pngSize, Artwork::paintBackground (true) },
        { "bg-ex", KeyloomArt::bgex_png, KeyloomArt::bgex_pngSize, Artwork::paintBackground (false) },
    };

    for (const auto& drawing : drawings)
        EXPECT_EQ (largestDifference (decode (drawing.data, drawing.size), asWritten (drawing.drawn)), 0) << drawing.name;
}

} // namespace keyloom
