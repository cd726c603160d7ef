/*
 * Paints the control surface's background and an overlay for checking it. SurfaceGeometry supplies
 * the places of controls and captions; the helpers here turn each place into shapes, chosen by its
 * look. paintBackground works back to front: body, display and grooves, caption strips, controls,
 * and last the jog wheel, which is gathered from its halves. paintOverlay puts finished pictures
 * together and draws sample captions and outlines from the same geometry, so a control drawn off
 * its place shows up against its outline.
 */
#include "Artwork.h"
#include "ScaledCanvas.h"
#include "SurfaceGeometry.h"

namespace keyloom
{

namespace Artwork
{
    namespace
    {
        using Look = SurfaceGeometry::Look;
        using SurfaceGeometry::Place;

        constexpr int viewWidth = 1000;
        const int extenderViewWidth = SurfaceGeometry::mixerArea.getWidth(); // the extender shows only the strips
        // The background has this size with and without the control section; what lies outside the
        // body stays transparent. The overlay is 576 high, so it cuts off the picture's last 24
        // rows.
        const juce::Rectangle<int> backgroundArea { 0, 0, 1000, 600 };
        const juce::Rectangle<int> viewArea { 0, 0, viewWidth, 576 };

        // The column of a channel strip below the display, 0..7; column 8 is the master channel of the
        // control section, which lines up with the strips.
        juce::Rectangle<float> stripColumn (int strip)
        {
            // The columns share their top at 108 and their bottom at 460; the strip number moves
            // them sideways by whole pitches.
            return juce::Rectangle<int> (25 + strip * SurfaceGeometry::stripPitch, 108, SurfaceGeometry::stripPitch, 352).toFloat();
        }

        const juce::String monoFace ("DejaVu Sans Mono");

        // The body is the middle tone of a cap: paintCap makes the lighter top, the darker bottom
        // and the edge line from it, so a new cap colour needs one value.
        struct CapColours
        {
            Look look;
            juce::uint32 body;
        };

        // Caps read like backlit buttons of a real surface: muted, with the colour only hinting at the role.
        const CapColours capColours[] = {
            { Look::plainCap, 0xff474a50 },
            { Look::darkCap, 0xff35383d },
            { Look::layerCap, 0xff5a5f68 },
            { Look::selectCap, 0xffd4d6d8 },
            { Look::muteCap, 0xffcf8a45 },
            { Look::soloCap, 0xffd8be52 },
            { Look::touchCap, 0xff9ea4ac },
            { Look::recCap, 0xffc4504a },
            { Look::playCap, 0xff5e9f68 },
        };

        void paintBody (juce::Graphics& g, juce::Rectangle<float> body)
        {
            g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff383b41), body.getY(), juce::Colour (0xff202226), body.getBottom()));
            g.fillRoundedRectangle (body, 15.0f);
            g.setColour (juce::Colours::white.withAlpha (0.10f));
            g.drawRoundedRectangle (body.reduced (1.5f), 14.0f, 1.0f);
            g.setColour (juce::Colour (0xff121316));
            g.drawRoundedRectangle (body.reduced (0.5f), 15.0f, 1.0f);
        }

        // Used for both the strips' display and the timecode. The outer fill stays visible as a
        // frame 2 wide around the inner one, and the faint reflection starts and ends 4 in, clear
        // of the rounded corners.
        void paintGlass (juce::Graphics& g, juce::Rectangle<float> area)
        {
            g.setColour (juce::Colour (0xff0c0e10));
            g.fillRoundedRectangle (area, 4.0f);
            g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff17262a), area.getY(), juce::Colour (0xff0e1517), area.getBottom()));
            g.fillRoundedRectangle (area.reduced (2.0f), 3.0f);
            g.setColour (juce::Colours::white.withAlpha (0.06f));
            g.drawLine (area.getX() + 4.0f, area.getY() + 3.5f, area.getRight() - 4.0f, area.getY() + 3.5f, 1.0f);
        }

        // The strips' display across the top, the grooves between the strips and across them between
        // the knobs and the faders.
        void paintStripFurniture (juce::Graphics& g, bool withControlSection)
        {
            const juce::Rectangle<float> display (22.0f, 70.0f, 742.0f, 34.0f); // ends as far inside the extender's body as it starts
            paintGlass (g, display);

            // The bound is inclusive: with the control section the column numbered stripCount, the
            // master's, gets its grooves too, and without it the loop ends at the last strip.
            for (int strip = 0; strip <= (withControlSection ? SurfaceGeometry::stripCount : SurfaceGeometry::stripCount - 1); ++strip)
            {
                const auto column = stripColumn (strip);
                const auto groove = [&g] (juce::Line<float> line)
                {
                    g.setColour (juce::Colour (0xff141518));
                    g.drawLine (line, 1.0f);
                    g.setColour (juce::Colours::white.withAlpha (0.07f));
                    g.drawLine (line.getStart().x + 1.0f, line.getStart().y + 1.0f, line.getEnd().x + 1.0f, line.getEnd().y + 1.0f, 1.0f);
                };

                // Column 0 has no groove on its left, as no strip comes before it.
                if (strip > 0)
                    groove (juce::Line<float> (column.getX() + 0.5f, column.getY(), column.getX() + 0.5f, column.getBottom() - 2.0f));

                // Ending 8 short of the column on both sides leaves a gap of 16 between the
                // grooves of neighbouring strips.
                groove (juce::Line<float> (column.getX() + 8.0f, 265.5f, column.getRight() - 8.0f, 265.5f));

                // Dividers in the display stand between two strips, so the master's column, which
                // has a groove, gets none here. They run from y 75 to 99, inside the frame of the
                // glass.
                if (strip > 0 && strip < SurfaceGeometry::stripCount)
                {
                    g.setColour (juce::Colour (0xff2b3b3f));
                    g.drawLine (column.getX() + 0.5f, display.getY() + 5.0f, column.getX() + 0.5f, display.getBottom() - 5.0f, 1.0f);
                }
            }
        }

        void paintTimecode (juce::Graphics& g)
        {
            const juce::Rectangle<float> area (800.0f, 28.0f, 174.0f, 34.0f);
            paintGlass (g, area);
            // The digits are barely lighter than the glass, like the segments of a display that is
            // not lit.
            g.setColour (juce::Colour (0xff2a4a4f));
            g.setFont (juce::Font (monoFace, 20.0f, juce::Font::bold));
            g.drawText ("888.88.88.888", area.reduced (6.0f, 0.0f), juce::Justification::centred);
        }

        void paintCaptionStrip (juce::Graphics& g, const Place& caption)
        {
            const auto bounds = caption.bounds.toFloat();
            // The strip follows the lettering's height but does not outgrow its place: a place of
            // 51 × 24 with font height 15 gives a strip of 47 × 19, while one of 49 × 15 with font
            // height 13 keeps its 15.
            const auto strip = bounds.withSizeKeepingCentre (bounds.getWidth() - 4.0f, juce::jmin (bounds.getHeight(), caption.fontHeight + 4.0f));
            g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xffefecdf), strip.getY(), juce::Colour (0xffdcd8c8), strip.getBottom()));
            g.fillRoundedRectangle (strip, 3.0f);
            g.setColour (juce::Colour (0xff0e0f11).withAlpha (0.8f));
            g.drawRoundedRectangle (strip.expanded (0.5f), 3.5f, 1.0f);
        }

        // Square buttons get round caps; the others a rounded cap no taller than wide, kept clear of the
        // caption that overlaps the bottom of some buttons.
        void paintCap (juce::Graphics& g, juce::Rectangle<int> bounds, juce::Colour body)
        {
            // withHeight keeps the top, so the height is taken off at the bottom, where the
            // caption lies. A place of 33 × 34 gives a cap of 27 × 27 with corners of 4; one of 26
            // × 26 gives 20 × 20 with corners of 10, a full circle.
            auto cap = bounds.reduced (3).toFloat();
            cap = cap.withHeight (juce::jmin (cap.getHeight(), cap.getWidth()));
            const auto corner = bounds.getWidth() == bounds.getHeight() ? cap.getWidth() / 2.0f : 4.0f;

            // The shadow is moved down and is 1 larger all round, so it still shows beyond the cap
            // that is painted over it.
            g.setColour (juce::Colours::black.withAlpha (0.55f));
            g.fillRoundedRectangle (cap.translated (0.0f, 1.5f).expanded (1.0f), corner + 1.0f);
            g.setGradientFill (juce::ColourGradient::vertical (body.brighter (0.25f), cap.getY(), body.darker (0.35f), cap.getBottom()));
            g.fillRoundedRectangle (cap, corner);
            g.setColour (juce::Colours::white.withAlpha (0.30f));
            g.drawRoundedRectangle (cap.reduced (1.0f), corner - 1.0f, 0.8f);
            g.setColour (body.darker (0.9f));
            g.drawRoundedRectangle (cap, corner, 1.0f);
        }

        void paintKnob (juce::Graphics& g, juce::Rectangle<int> bounds)
        {
            const auto centre = bounds.toFloat().getCentre();
            // The 3 taken off leaves room for the lights outside the knob: a place of 53 × 32
            // gives a radius of 13 and a ring of lights at 16.5.
            const auto radius = (float) juce::jmin (bounds.getWidth(), bounds.getHeight()) / 2.0f - 3.0f;

            // The ring of position lights around the knob.
            for (int step = 0; step < 11; ++step)
            {
                // Angles run clockwise from the top, so 11 steps of 27 degrees go from -135 to 135
                // and leave the gap at the bottom. Step 5 is at 0, straight up, where the pointer
                // below points; it is the bright one.
                const auto angle = juce::degreesToRadians (-135.0f + 27.0f * (float) step);
                const auto dot = centre.getPointOnCircumference (radius + 3.5f, angle);
                g.setColour (step == 5 ? juce::Colour (0xfff0b050) : juce::Colour (0xff7a6440));
                g.fillEllipse (juce::Rectangle<float> (2.2f, 2.2f).withCentre (dot));
            }

            const auto skirt = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);
            g.setColour (juce::Colours::black.withAlpha (0.6f));
            g.fillEllipse (skirt.translated (0.0f, 1.5f));
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xff6a6e75), skirt.getTopLeft(), juce::Colour (0xff1c1d20), skirt.getBottomRight(), false));
            g.fillEllipse (skirt);
            const auto top = skirt.reduced (3.0f);
            g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff50545b), top.getY(), juce::Colour (0xff2a2c30), top.getBottom()));
            g.fillEllipse (top);
            g.setColour (juce::Colour (0xfff2f2f2));
            // The pointer ends at radius - 3, the rim of the inner disc: with a radius of 13 it
            // goes from 2 to 10 above the centre. Another angle here would need another lit step
            // in the ring.
            g.drawLine ({ centre.translated (0.0f, -2.0f), centre.translated (0.0f, 3.0f - radius) }, 2.0f);
        }

        void paintKnobPush (juce::Graphics& g, juce::Rectangle<int> bounds)
        {
            // The pad has a fixed size and hangs from the top of its place, from 3.5 to 13.5 below
            // it, whatever the place's height.
            const auto pad = juce::Rectangle<float> (30.0f, 10.0f).withCentre ({ bounds.toFloat().getCentreX(), (float) bounds.getY() + 8.5f });
            g.setColour (juce::Colour (0xff131417));
            g.fillRoundedRectangle (pad.expanded (1.0f), 5.5f);
            g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff5d6168), pad.getY(), juce::Colour (0xff33363b), pad.getBottom()));
            g.fillRoundedRectangle (pad, 5.0f);
        }

        void paintFader (juce::Graphics& g, juce::Rectangle<int> bounds)
        {
            const auto area = bounds.toFloat();
            const auto x = area.getCentreX();

            g.setColour (juce::Colour (0xff8a8f96));
            // Scale marks every 6 down the left side; a place 59 high gets ten, at 2, 8 and so on
            // to 56. They are painted before the cap, which hides those behind it.
            for (float y = area.getY() + 2.0f; y < area.getBottom() - 2.0f; y += 6.0f)
                g.drawLine (area.getX() + 1.0f, y, area.getX() + 6.0f, y, 1.0f);

            // The slot begins 2 above the place and ends 1 before its bottom.
            const auto slot = juce::Rectangle<float> (x - 2.0f, area.getY() - 2.0f, 4.0f, area.getHeight() + 1.0f);
            g.setColour (juce::Colour (0xff060708));
            g.fillRoundedRectangle (slot, 2.0f);
            g.setColour (juce::Colours::white.withAlpha (0.12f));
            g.drawRoundedRectangle (slot.expanded (0.5f), 2.5f, 1.0f);

            // The cap is drawn at one fixed position, with its centre 38 percent of the way down:
            // in a place 59 high it covers about 15 to 30.
            const auto cap = juce::Rectangle<float> (area.getWidth() - 4.0f, 15.0f).withCentre ({ x, area.getY() + area.getHeight() * 0.38f });
            g.setColour (juce::Colours::black.withAlpha (0.6f));
            g.fillRoundedRectangle (cap.translated (0.0f, 2.0f), 2.5f);
            g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff7b8087), cap.getY(), juce::Colour (0xff2e3034), cap.getBottom()));
            g.fillRoundedRectangle (cap, 2.5f);
            g.setColour (juce::Colour (0xfff0f0f0));
            g.drawLine (cap.getX() + 2.0f, cap.getCentreY(), cap.getRight() - 2.0f, cap.getCentreY(), 1.5f);
        }

        void paintLockLed (juce::Graphics& g, juce::Rectangle<int> bounds)
        {
            const auto bezel = juce::Rectangle<float> (12.0f, 12.0f).withCentre (bounds.toFloat().getCentre());
            g.setColour (juce::Colour (0xff101113));
            g.fillEllipse (bezel.expanded (1.5f));
            // The gradient ends at the corner of the square around the light, about 8.5 from the
            // centre, while the rim is at 6. So the rim is some 70 percent of the way to the dark
            // colour and keeps a little glow.
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xffb07a3a), bezel.getCentre(), juce::Colour (0xff4a3218), bezel.getTopLeft(), true));
            g.fillEllipse (bezel);
        }

        void paintJogWheel (juce::Graphics& g, juce::Rectangle<int> bounds)
        {
            // A recessed well spanning both halves, so that each half reads as one side of the wheel.
            const auto well = bounds.toFloat().reduced (1.0f);
            g.setColour (juce::Colour (0xff16171a));
            g.fillRoundedRectangle (well, 12.0f);
            g.setColour (juce::Colours::white.withAlpha (0.08f));
            g.drawRoundedRectangle (well.expanded (0.5f), 12.5f, 1.0f);

            const auto centre = bounds.toFloat().getCentre();
            // The height alone sets the wheel's size, as the two halves side by side are wider
            // than tall: 59 gives a radius of 28, and the well shows to the left and right of the
            // wheel.
            const auto radius = (float) bounds.getHeight() / 2.0f - 1.5f;
            const auto wheel = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);

            g.setColour (juce::Colours::black.withAlpha (0.6f));
            g.fillEllipse (wheel.translated (0.0f, 2.0f));
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xff4a4e55), wheel.getTopLeft(), juce::Colour (0xff141517), wheel.getBottomRight(), false));
            g.fillEllipse (wheel);

            // Knurled rim.
            g.setColour (juce::Colour (0xff111214));
            for (int tick = 0; tick < 72; ++tick)
            {
                // One tick every 5 degrees, between radius - 4 and radius - 0.5. The dish painted
                // next has a radius 5 smaller than the wheel's, so it stops short of the ticks.
                const auto angle = juce::MathConstants<float>::twoPi * (float) tick / 72.0f;
                g.drawLine ({ centre.getPointOnCircumference (radius - 4.0f, angle), centre.getPointOnCircumference (radius - 0.5f, angle) }, 1.0f);
            }

            const auto dish = wheel.reduced (5.0f);
            g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff2c2f34), dish.getY(), juce::Colour (0xff1d1f23), dish.getBottom()));
            g.fillEllipse (dish);
            g.setColour (juce::Colours::white.withAlpha (0.10f));
            g.drawEllipse (dish, 1.0f);

            // The finger's hollow lies 40 degrees clockwise from the top. Its gradient is dark
            // above and light below, the reverse of the raised parts, and that makes it look
            // sunken.
            const auto dimple = juce::Rectangle<float> (9.0f, 9.0f).withCentre (centre.getPointOnCircumference (radius * 0.55f, juce::degreesToRadians (40.0f)));
            g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff101113), dimple.getY(), juce::Colour (0xff3a3d43), dimple.getBottom()));
            g.fillEllipse (dimple);
        }

        void paintControl (juce::Graphics& g, const Place& control)
        {
            // Looks with a shape of their own are painted and return here; the others fall through
            // to the cap table.
            switch (control.look)
            {
                case Look::knob:
                    paintKnob (g, control.bounds);
                    return;
                case Look::knobPush:
                    paintKnobPush (g, control.bounds);
                    return;
                case Look::fader:
                    paintFader (g, control.bounds);
                    return;
                case Look::lockLed:
                    paintLockLed (g, control.bounds);
                    return;
                case Look::jogHalf: // painted once for both halves
                    return;
                default:
                    break;
            }

            // A look without a row in capColours is painted as nothing, with no error, so a new
            // cap kind needs its row there.
            for (auto& colours : capColours)
                if (colours.look == control.look)
                    paintCap (g, control.bounds, juce::Colour (colours.body));
        }
    } // namespace

    juce::Image paintBackground (bool withControlSection, float scale)
    {
        ScaledCanvas canvas (backgroundArea.getWidth(), backgroundArea.getHeight(), scale);
        auto& g = canvas.g;
        // The body is narrower for the extender, but the canvas is not, so both pictures can be
        // placed at the same origin.
        const auto body = SurfaceGeometry::bodyArea (withControlSection ? viewWidth : extenderViewWidth);
        const auto places = SurfaceGeometry::placesInView (withControlSection);

        paintBody (g, body.toFloat());

        // Captions at the body's edge are cut by it, like a printed strip under a frame.
        juce::Path outline;
        // This clip holds for the rest of the picture, so the body has to be painted before it.
        // Being 1 inside the body, it also protects the dark outermost line that paintBody drew.
        outline.addRoundedRectangle (body.toFloat().reduced (1.0f), 14.0f);
        g.reduceClipRegion (outline);

        paintStripFurniture (g, withControlSection);

        if (withControlSection)
            paintTimecode (g);

        // Caption strips get a pass of their own before the controls, so that where the two
        // overlap the control lies on top, whatever their order in places.
        for (auto& place : places)
            if (place.isCaption())
                paintCaptionStrip (g, place);

        // Grows to span the jog halves as they come by. Halves 47 wide that overlap by one pixel,
        // for example, give one wheel place 93 wide.
        juce::Rectangle<int> jogWheel;
        for (auto& place : places)
        {
            if (place.isCaption())
                continue;

            paintControl (g, place);
            if (place.look == Look::jogHalf)
                jogWheel = jogWheel.isEmpty() ? place.bounds : jogWheel.getUnion (place.bounds);
        }

        // A view without jog halves leaves the rectangle empty and gets no wheel.
        if (! jogWheel.isEmpty())
            paintJogWheel (g, jogWheel);

        return canvas.image;
    }

    namespace
    {
        using SurfaceGeometry::StripRow;

        // Captions the editor may show, to check that they fit; "@" stands for the strip number.
        const std::pair<StripRow, const char*> stripSamples[] = {
            { StripRow::knobCaption, "CC16" },
            { StripRow::knobPushCaption, " G#(1)" },
            { StripRow::channelNumber, "(@)" },
            { StripRow::faderCaption, "PB.@" },
            { StripRow::selectCaption, "C#(1)" },
            { StripRow::muteCaption, " F(0)" },
            { StripRow::soloCaption, " A(-1)" },
            { StripRow::touchCaption, "G#(6)" },
            { StripRow::recCaption, " C(-1)" },
        };

        // By the control section's child number.
        const std::pair<int, const char*> sectionSamples[] = {
            { 1, "(M)" },
            { 2, "PB.9" },
            { 3, "G#(6)" },
            { 4, " C(3)" },
            { 5, "C#(3)" },
            { 6, " D(3)" },
            { 7, "Lock" },
            { 28, " E(3)" },
            { 29, " F(3)" },
            { 30, "F#(3)" },
            { 31, " G(3)" },
            { 32, "G#(3)" },
            { 33, " A(3)" },
            { 34, "A#(3)" },
            { 35, " B(3)" },
            { 36, " C(4)" },
            { 37, "C#(4)" },
        };

        // The blue frame shows the place the caption may use, so a sample that does not fit its
        // place can be seen. The bounds must already be in view pixels.
        void paintSample (juce::Graphics& g, const Place& caption, const juce::String& sample)
        {
            g.setColour (juce::Colours::blue.withAlpha (0.5f));
            g.drawRect (caption.bounds);
            g.setColour (juce::Colours::black);
            g.setFont (juce::Font (caption.fontHeight));
            g.drawText (sample, caption.bounds, juce::Justification::centred);
        }
    } // namespace

    juce::Image paintOverlay (const juce::Image& background, const juce::Image& logo, const juce::Image& plate)
    {
        juce::Image image (juce::Image::ARGB, viewArea.getWidth(), viewArea.getHeight(), true);
        juce::Graphics g (image);

        // Plain colours for the view and its panel go underneath; the background picture is
        // transparent outside its body, and the light grey shows through there.
        g.fillAll (juce::Colour (0xffeeeeee));
        g.setColour (juce::Colour (0xffc8c8c8));
        g.fillRoundedRectangle (SurfaceGeometry::bodyArea (viewWidth).toFloat(), 15.0f);
        // The background is drawn pixel for pixel, so it has to be painted at scale 1 to match the
        // geometry. The logo and the plate are fitted into their areas and may have another size.
        g.drawImageAt (background, 0, 0);
        g.drawImage (logo, SurfaceGeometry::logoArea.toFloat());
        g.drawImage (plate, SurfaceGeometry::plateArea.toFloat());

        for (int strip = 1; strip <= SurfaceGeometry::stripCount; ++strip)
            for (auto& [row, sample] : stripSamples)
            {
                // stripPlace gives places relative to the mixer, and the copy is moved into the
                // view. Strips count from 1 here, unlike in stripColumn, so the number goes
                // straight into the text: strip 3 shows "(3)" and "PB.3".
                auto caption = SurfaceGeometry::stripPlace (row, strip);
                caption.bounds += SurfaceGeometry::mixerArea.getPosition();
                paintSample (g, caption, juce::String (sample).replace ("@", juce::String (strip)));
            }

        for (auto& [number, sample] : sectionSamples)
        {
            auto caption = SurfaceGeometry::sectionPlace (number);
            // The same step for the control section, whose places are relative to its own origin.
            caption.bounds += SurfaceGeometry::controlSectionOrigin;
            paintSample (g, caption, sample);
        }

        // The jog halves and the wide button show their captions on themselves in light cyan.
        g.setFont (juce::Font (15.0f));
        // These places are in view pixels already, as in paintBackground, so no origin is added.
        for (auto& control : SurfaceGeometry::placesInView (true))
        {
            if (control.isCaption())
                continue;

            if (control.look == Look::jogHalf || control.look == Look::darkCap)
            {
                // The fill is mostly transparent, so the picture of the control can still be
                // judged beneath it.
                g.setColour (juce::Colour (0x28404040));
                g.fillRect (control.bounds);
                g.setColour (juce::Colour (0xffd0ffff));
                g.drawText ("CC60", control.bounds, juce::Justification::centred);
            }
            // The outline comes after the fill and the text, so it stays whole on top of them.
            g.setColour (juce::Colours::red.withAlpha (0.8f));
            g.drawRect (control.bounds);
        }

        return image;
    }
} // namespace Artwork

} // namespace keyloom
