#include "FocusRing.h"

#include <utility>

namespace keyloom
{

namespace
{
    // A soft glow, a dark halo and the ring itself, so that the ring stands out on the dark surface
    // and on the light panel alike.
    const juce::Colour ringColour { 0xff38b6ff };
    const juce::Colour glowColour = ringColour.withAlpha (0.3f);
    const juce::Colour haloColour { 0xe0101418 };
    constexpr float ringGap = 2.5f;
    constexpr float glowWidth = 7.0f;
    constexpr float haloWidth = 4.5f;
    constexpr float ringWidth = 2.0f;
    constexpr float cornerSize = 5.0f;
} // namespace

FocusRing::FocusRing (juce::Component& viewToWatch)
    : view (viewToWatch)
{
    setInterceptsMouseClicks (false, false);
    juce::Desktop::getInstance().addFocusChangeListener (this);

    // Keys pressed and clicks made anywhere in the view, its children's included, decide whose
    // turn it is.
    view.addMouseListener (this, true);
    view.addKeyListener (this);
}

FocusRing::~FocusRing()
{
    view.removeKeyListener (this);
    view.removeMouseListener (this);
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

bool FocusRing::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    for (auto code : { juce::KeyPress::tabKey, juce::KeyPress::leftKey, juce::KeyPress::rightKey, juce::KeyPress::upKey, juce::KeyPress::downKey, juce::KeyPress::returnKey, juce::KeyPress::spaceKey })
    {
        if (key.getKeyCode() == code && ! shown)
        {
            shown = true;
            repaint();
        }
    }

    return false;
}

void FocusRing::mouseDown (const juce::MouseEvent&)
{
    if (std::exchange (shown, false))
        repaint();
}

void FocusRing::globalFocusChanged (juce::Component*) { repaint(); }

juce::Rectangle<int> FocusRing::ringArea() const
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    if (! shown || focused == nullptr || focused == &view || ! view.isParentOf (focused))
        return {};

    return getLocalArea (focused, focused->getLocalBounds());
}

void FocusRing::paint (juce::Graphics& g)
{
    const auto area = ringArea();

    if (area.isEmpty())
        return;

    const auto ring = area.toFloat().expanded (ringGap);
    g.setColour (glowColour);
    g.drawRoundedRectangle (ring, cornerSize, glowWidth);
    g.setColour (haloColour);
    g.drawRoundedRectangle (ring, cornerSize, haloWidth);
    g.setColour (ringColour);
    g.drawRoundedRectangle (ring, cornerSize, ringWidth);
}

} // namespace keyloom
