/*
 * Draws the logo, the name plate and the application icon from shapes and text, without loading a
 * picture. The plate and the icon both start from paintBrushedPlate, while the logo and the
 * plate's model name go through paintLettering. Layers are painted back to front, so the order of
 * the calls decides what covers what. The logo and the plate take a scale through ScaledCanvas;
 * the icon is drawn at one fixed size.
 */
#include "Artwork.h"
#include "ScaledCanvas.h"

namespace keyloom
{

namespace Artwork
{
    namespace
    {
        const juce::String sansFace ("DejaVu Sans");
        const juce::Colour accent (0xffe0a040);

        // Silver lettering with a faint shadow, so it reads on the dark plates and the dark surface body.
        void paintLettering (juce::Graphics& g, const juce::String& text, juce::Font font, juce::Rectangle<float> area, juce::Justification justification)
        {
            // The text is turned into a path so that one outline serves twice, as the shadow moved
            // down by 1.5 and as the face on top of it.
            juce::GlyphArrangement glyphs;
            glyphs.addFittedText (font, text, area.getX(), area.getY(), area.getWidth(), area.getHeight(), justification, 1);
            juce::Path outline;
            glyphs.createPath (outline);

            g.setColour (juce::Colours::black.withAlpha (0.7f));
            g.fillPath (outline, juce::AffineTransform::translation (0.0f, 1.5f));
            // The gradient spans the glyphs' own bounds, not the area, so the full range from
            // light to dark falls on the letters however tall the area is.
            const auto bounds = outline.getBounds();
            g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xfffafbfc), bounds.getY(), juce::Colour (0xffa9aeb5), bounds.getBottom()));
            g.fillPath (outline);
        }

        // The corner is made smaller for the inner outlines, by up to 2, so it has to be larger
        // than that; the callers pass 6 and 96.
        void paintBrushedPlate (juce::Graphics& g, juce::Rectangle<float> plate, float corner)
        {
            g.setColour (juce::Colour (0xff0b0c0d));
            g.fillRoundedRectangle (plate, corner);
            const auto face = plate.reduced (1.5f);
            g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff34373c), face.getY(), juce::Colour (0xff16171a), face.getBottom()));
            g.fillRoundedRectangle (face, corner - 1.0f);

            // Fixed seed: the same strokes every run, so regenerating changes no pixel.
            juce::Random random (7);
            // Strokes start 60 left of a point on the face and can run past its edges, so they are
            // clipped to it; restoring the state frees the drawing after the loop from that clip.
            g.saveState();
            g.reduceClipRegion (juce::Rectangle<int> (face.toNearestInt()));
            for (int stroke = 0; stroke < 140; ++stroke)
            {
                // The strokes depend on the order of the random numbers: one more or one fewer
                // call in this loop changes the strokes that follow. Each is 120 to 200 long.
                const auto y = face.getY() + random.nextFloat() * face.getHeight();
                const auto x = face.getX() + random.nextFloat() * face.getWidth();
                g.setColour (juce::Colours::white.withAlpha (0.02f + 0.03f * random.nextFloat()));
                g.drawLine (x - 60.0f, y, x + 60.0f + 80.0f * random.nextFloat(), y, 0.6f);
            }
            g.restoreState();

            g.setColour (juce::Colours::white.withAlpha (0.22f));
            g.drawLine (face.getX() + corner, face.getY() + 0.5f, face.getRight() - corner, face.getY() + 0.5f, 1.0f);
            g.setColour (juce::Colour (0xff7d828a).withAlpha (0.5f));
            g.drawRoundedRectangle (plate.reduced (3.5f), corner - 2.0f, 0.8f);
        }

        // The maker's mark: a ring around a dot, an orbit.
        void paintOrbitMark (juce::Graphics& g, juce::Rectangle<float> area)
        {
            // The stroke straddles the ellipse, so the ring is inset to stay inside the area: for
            // 34 × 34 the inset is 2.72 and half the stroke 2.21.
            const auto ring = area.reduced (area.getWidth() * 0.08f);
            g.setColour (accent);
            g.drawEllipse (ring, area.getWidth() * 0.13f);
            g.fillEllipse (juce::Rectangle<float> (area.getWidth() * 0.30f, area.getWidth() * 0.30f).withCentre (area.getCentre()));
        }
    } // namespace

    juce::Image paintLogo (float scale)
    {
        // Twice the 78 × 25 of logoArea in Layout.h, in both directions.
        ScaledCanvas canvas (156, 50, scale);
        auto& g = canvas.g;
        const juce::Rectangle<float> area (0.0f, 0.0f, 156.0f, 50.0f);

        // The mark takes x 3 to 37 of the first 40, which leaves a gap of 6 before the lettering
        // at 43.
        paintOrbitMark (g, area.withWidth (40.0f).withSizeKeepingCentre (34.0f, 34.0f));
        paintLettering (g, "Corvane", juce::Font (sansFace, 34.0f, juce::Font::bold), area.withTrimmedLeft (43.0f), juce::Justification::centredLeft);
        return canvas.image;
    }

    juce::Image paintNamePlate (bool extender, float scale)
    {
        const juce::String model (extender ? "SUREL" : "VANTOR");
        const juce::String tagline (extender ? "Extender" : "Master");
        ScaledCanvas canvas (430, 40, scale);
        auto& g = canvas.g;
        const juce::Rectangle<float> plate (0.0f, 0.0f, 430.0f, 40.0f);

        paintBrushedPlate (g, plate, 6.0f);

        // Both small texts use this font, which stays set on the context; the model name brings
        // its own to paintLettering.
        auto family = juce::Font (sansFace, 11.0f, juce::Font::bold);
        family.setExtraKerningFactor (0.35f);
        g.setColour (accent);
        g.setFont (family);
        g.drawText ("ORBIQ", plate.withTrimmedLeft (16.0f).withWidth (90.0f), juce::Justification::centredLeft);

        g.setColour (juce::Colour (0xff9aa0a8));
        // withLeft keeps the right edge, so the tagline's box runs from 320 to 414 and its text
        // ends 16 before the plate does.
        g.drawText (tagline.toUpperCase(), plate.withTrimmedRight (16.0f).withLeft (320.0f), juce::Justification::centredRight);

        auto lettering = juce::Font (sansFace, 24.0f, juce::Font::bold);
        lettering.setExtraKerningFactor (0.45f);
        paintLettering (g, model, lettering, plate.withSizeKeepingCentre (220.0f, 34.0f), juce::Justification::centred);
        return canvas.image;
    }

    juce::Image paintIcon()
    {
        // The image starts transparent, and the body leaves a clear margin of 24 on each side: 24
        // + 464 + 24 = 512.
        juce::Image image (juce::Image::ARGB, 512, 512, true);
        juce::Graphics g (image);
        const juce::Rectangle<float> body (24.0f, 24.0f, 464.0f, 464.0f);

        paintBrushedPlate (g, body, 96.0f);

        // Three strips: a knob with its light above a fader slot, the caps at different heights.
        const float capHeights[] = { 0.55f, 0.25f, 0.7f };
        for (int strip = 0; strip < 3; ++strip)
        {
            // Strips are centred on x 146, 256 and 366, the middle one on the middle of the image.
            const auto x = 146.0f + 110.0f * (float) strip;
            const auto knob = juce::Rectangle<float> (64.0f, 64.0f).withCentre ({ x, 132.0f });
            g.setColour (accent);
            g.drawEllipse (knob.expanded (10.0f), 5.0f);
            g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff6a6e75), knob.getY(), juce::Colour (0xff26282c), knob.getBottom()));
            g.fillEllipse (knob);
            g.setColour (juce::Colours::white);
            g.drawLine (x, knob.getCentreY(), x, knob.getY() + 8.0f, 6.0f);

            const juce::Rectangle<float> slot (x - 7.0f, 200.0f, 14.0f, 240.0f);
            g.setColour (juce::Colour (0xff050506));
            g.fillRoundedRectangle (slot, 7.0f);

            // A height is the share of the slot above the cap's centre: 0.55 gives 200 + 240 *
            // 0.55 = 332, and the others 260 and 368. The lowest cap ends at 390, inside the slot,
            // which ends at 440.
            const auto cap = juce::Rectangle<float> (70.0f, 44.0f).withCentre ({ x, slot.getY() + slot.getHeight() * capHeights[strip] });
            g.setColour (juce::Colours::black.withAlpha (0.6f));
            g.fillRoundedRectangle (cap.translated (0.0f, 6.0f), 8.0f);
            g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xffc9cdd3), cap.getY(), juce::Colour (0xff5d6168), cap.getBottom()));
            g.fillRoundedRectangle (cap, 8.0f);
            g.setColour (accent);
            g.fillRect (cap.withSizeKeepingCentre (cap.getWidth() - 16.0f, 5.0f));
        }
        return image;
    }
} // namespace Artwork

} // namespace keyloom
