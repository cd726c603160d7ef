#include "EditorTestSupport.h"

#include "../ImageDifference.h"
#include "Artwork.h"
#include "KeyloomArt.h"
#include "SurfaceGeometry.h"

namespace keyloom
{

using SurfaceDrawing = EditorTest;

namespace
{
    struct PlacedChild
    {
        juce::Rectangle<int> bounds;
        const juce::Label* label; // null for a button
    };

    std::vector<PlacedChild> childrenOfTheSections (ContentComponent& view)
    {
        std::vector<PlacedChild> children;

        for (auto* section : { static_cast<juce::Component*> (&view.getMixerSection()), static_cast<juce::Component*> (&view.getControlSection()) })
            for (auto* child : section->getChildren())
                children.push_back ({ view.getLocalArea (child, child->getLocalBounds()), dynamic_cast<juce::Label*> (child) });

        return children;
    }
} // namespace

// The artwork draws a control under every place of the geometry and a caption strip under every
// caption; the sections must put exactly one button or label, of the caption's font, on each.
TEST_F (SurfaceDrawing, EveryChildOfTheSectionsSitsWhereTheArtworkDrawsIt)
{
    auto children = childrenOfTheSections (*view);
    const auto places = SurfaceGeometry::placesInView (true);
    ASSERT_EQ (children.size(), places.size());

    for (const auto& place : places)
    {
        const auto found = std::find_if (children.begin(), children.end(), [&place] (const PlacedChild& child)
                                         { return child.bounds == place.bounds && (child.label != nullptr) == place.isCaption(); });

        ASSERT_NE (found, children.end()) << (place.isCaption() ? "no label at " : "no button at ") << place.bounds.toString();

        if (place.isCaption())
        {
            EXPECT_EQ (found->label->getFont().getHeight(), place.fontHeight) << place.bounds.toString();
        }

        children.erase (found);
    }
}

// On a screen of twice the density the surface is the artwork drawn at scale 2, pixel for pixel,
// not the compiled picture stretched; at scale 1 it is the compiled picture. The crop is a stretch
// of the display strip with two of the lines between the strips, where no control lies.
TEST_F (SurfaceDrawing, TheSurfaceIsDrawnForTheScaleItIsShownAt)
{
    const juce::Rectangle<int> crop { 300, 70, 200, 34 };

    for (const bool extender : { false, true })
    {
        view->showExtender (extender);
        const auto compiled = juce::ImageFileFormat::loadFrom (extender ? KeyloomArt::bgex_png : KeyloomArt::bg_png,
                                                               (size_t) (extender ? KeyloomArt::bgex_pngSize : KeyloomArt::bg_pngSize))
                                  .getClippedImage (crop);

        const auto plain = view->createComponentSnapshot (view->getLocalBounds(), true, 1.0f).getClippedImage (crop);
        EXPECT_EQ (largestDifference (plain, compiled), 0) << "extender " << extender;

        const auto doubled = view->createComponentSnapshot (view->getLocalBounds(), true, 2.0f).getClippedImage (crop * 2);
        const auto drawn = Artwork::paintBackground (! extender, 2.0f).getClippedImage (crop * 2);
        const auto stretched = compiled.rescaled (crop.getWidth() * 2, crop.getHeight() * 2, juce::Graphics::highResamplingQuality);

        EXPECT_LE (largestDifference (doubled, drawn), 2) << "extender " << extender;
        EXPECT_GT (largestDifference (doubled, stretched), 8) << "the comparison cannot tell a stretched picture";
    }
}

} // namespace keyloom
