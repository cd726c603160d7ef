#include "EditorProgramGui.h"

#include "../ImageDifference.h"
#include "Artwork.h"
#include "KeyloomArt.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace keyloom
{

namespace
{
    // A stretch of the display strip with two of the lines between the strips, where no control lies,
    // and two knobs, in main-view pixels.
    const juce::Rectangle<int> displayStrip { 300, 70, 200, 34 };
    const juce::Rectangle<int> knobOfStrip2 { 121, 135, 53, 32 };
    const juce::Rectangle<int> knobOfStrip3 { 215, 135, 53, 32 };

    juce::Rectangle<int> zoomed (juce::Rectangle<int> area, float scale) { return (area.toFloat() * scale).toNearestInt(); }

    // A desktop that scales by 2 as a desktop environment announces it: the XSETTINGS of an xsettingsd
    // with Gdk/WindowScalingFactor 2, and a _NET_WORKAREA on the root window, without which JUCE does
    // not ask for the screen's scale. Both go with this object, so that later tests on the display see
    // a plain one.
    class DesktopScaledByTwo
    {
    public:
        explicit DesktopScaledByTwo (const juce::File& folder)
            : display (XOpenDisplay (nullptr))
        {
            if (display == nullptr)
                return;

            const auto root = DefaultRootWindow (display);
            const long area[] = { 0, 0, DisplayWidth (display, DefaultScreen (display)), DisplayHeight (display, DefaultScreen (display)) };
            XChangeProperty (display, root, workArea(), XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*> (area), 4);
            XSync (display, False);

            const auto config = folder.getChildFile ("xsettingsd.conf");
            config.replaceWithText ("Gdk/WindowScalingFactor 2\n");
            xsettingsd.start ({ "xsettingsd", "-c", config.getFullPathName() }, folder.getChildFile ("xsettingsd.log"));
        }

        ~DesktopScaledByTwo()
        {
            if (display == nullptr)
                return;

            XDeleteProperty (display, DefaultRootWindow (display), workArea());
            XSync (display, False);
            XCloseDisplay (display);
        }

        // Once xsettingsd owns the screen's settings selection.
        bool isReady()
        {
            return display != nullptr && waitUntil ([this]
                                                    { return XGetSelectionOwner (display, XInternAtom (display, "_XSETTINGS_S0", False)) != None; },
                                                    5000);
        }

        juce::String describe() const { return xsettingsd.describe(); }

    private:
        Atom workArea() const { return XInternAtom (display, "_NET_WORKAREA", False); }

        Display* display;
        ChildProgram xsettingsd; // ended when this object goes
    };
} // namespace

// On a desktop scaled by 2 the window is twice as large, and the surface picture is the artwork
// drawn at scale 2, not the plain picture stretched.
TEST_F (EditorProgramGui, OnADesktopScaledByTwoTheWindowDoublesAndItsPictureIsDrawnForIt)
{
    DesktopScaledByTwo desktop (folder);
    ASSERT_TRUE (desktop.isReady()) << desktop.describe();

    auto& keyloom = startKeyloom ("scaled");
    const auto window = waitForWindow (keyloom);
    ASSERT_TRUE (window.isNotEmpty());

    const auto size = geometryOf (window);
    EXPECT_EQ (size.getWidth(), 2000);
    EXPECT_EQ (size.getHeight(), 1152);

    // The window overhangs the screen, and only its part on the screen can be grabbed, from the
    // screen's edge.
    const auto offScreen = juce::Point<int> (juce::jmax (0, -size.getX()), juce::jmax (0, -size.getY()));
    const auto drawn = Artwork::paintBackground (true, 2.0f).getClippedImage (displayStrip * 2);
    juce::Image shown;

    // Grabbed again until the window has been painted.
    waitUntil ([&]
               {
                   shown = grab (window, "display-strip", displayStrip * 2 - offScreen);
                   return largestDifference (shown, drawn) <= 2; },
               5000);

    const auto stretched = juce::ImageFileFormat::loadFrom (KeyloomArt::bg_png, (size_t) KeyloomArt::bg_pngSize)
                               .getClippedImage (displayStrip)
                               .rescaled (displayStrip.getWidth() * 2, displayStrip.getHeight() * 2, juce::Graphics::highResamplingQuality);

    EXPECT_LE (largestDifference (shown, drawn), 2);
    EXPECT_GT (largestDifference (shown, stretched), 8) << "the comparison cannot tell a stretched picture";

    quitWithEscape (window, keyloom);
}

// Ctrl+= twice zooms to 150 %: the window grows to 1500 × 864 and a click at the zoomed place of a
// knob selects that knob. The next start opens at the zoom the last one ended with.
TEST_F (EditorProgramGui, ZoomKeysEnlargeTheWindowAndClicksLandOnTheZoomedControls)
{
    auto& keyloom = startKeyloom ("zoom");
    const auto window = waitForWindow (keyloom);
    ASSERT_TRUE (window.isNotEmpty());

    // A key pressed while JUCE still moves the focus is lost, so each step is pressed until the
    // window has taken its size; a key pressed again too soon would be a second step, and a
    // sanitized build takes seconds to draw the picture at a new zoom.
    for (const auto width : { 1250, 1500 })
        EXPECT_TRUE (waitUntil ([&]
                                {
                                    pressKey (window, "ctrl+equal");
                                    return waitUntil ([&]
                                                      { return geometryOf (window).getWidth() >= width; },
                                                      10000); },
                                30000))
            << "no zoom to " << width << " pixels wide\n"
            << keyloom.describe();

    EXPECT_EQ (geometryOf (window).getHeight(), 864);
    const auto scale = 1.5f;

    // The window takes its new size before its picture is drawn at the new zoom, which a loaded
    // machine can take seconds to do; until then the knobs' places show the old picture.
    const auto zoomedStrip = zoomed (displayStrip, scale);
    const auto drawnZoomed = Artwork::paintBackground (true, scale).getClippedImage (zoomedStrip);
    EXPECT_TRUE (waitUntil ([&]
                            { return largestDifference (grab (window, "display-strip", zoomedStrip), drawnZoomed) <= 2; },
                            20000))
        << "the picture is not drawn at 150 %";

    const auto awayFromTheKnobs = [&]
    { runTool ({ "xdotool", "mousemove", "--sync", "--window", window, juce::String (panelEdge.x), juce::String (panelEdge.y) }); };
    awayFromTheKnobs();

    // The knobs are drawn again some time after the zoom and the pointer's move (most of a second
    // in a sanitized build): their picture is taken once two grabs apart agree.
    const auto bothKnobs = zoomed (knobOfStrip2, scale).getUnion (zoomed (knobOfStrip3, scale));
    juce::Image previous;
    EXPECT_TRUE (waitUntil ([&]
                            {
                                juce::Thread::sleep (settleMs);
                                const auto next = grab (window, "knobs", bothKnobs);
                                const auto steady = previous.isValid() && largestDifference (next, previous) == 0;
                                previous = next;
                                return steady; },
                            20000))
        << "the knobs' picture keeps changing";
    const auto otherKnobBefore = grab (window, "other-knob-before", zoomed (knobOfStrip2, scale));
    const auto knobBefore = grab (window, "knob-before", zoomed (knobOfStrip3, scale));

    EXPECT_TRUE (waitUntil ([&]
                            {
                                clickAt (window, zoomed (knobOfStrip3, scale).getCentre());
                                awayFromTheKnobs();
                                return largestDifference (grab (window, "knob-after", zoomed (knobOfStrip3, scale)), knobBefore) > 30; },
                            10000))
        << "the knob of strip 3 shows no selection";

    EXPECT_EQ (largestDifference (grab (window, "other-knob-after", zoomed (knobOfStrip2, scale)), otherKnobBefore), 0);
    quitWithEscape (window, keyloom);

    auto& again = startKeyloom ("zoom-again");
    const auto reopened = waitForWindow (again);
    ASSERT_TRUE (reopened.isNotEmpty());
    EXPECT_EQ (geometryOf (reopened).getWidth(), 1500);
    quitWithEscape (reopened, again);
}

} // namespace keyloom
