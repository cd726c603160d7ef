/*
 * Keeps the lit areas with the time their glow ends, and paints them together with the learn sign.
 * light() adds an area and starts a timer that runs while something is lit; the timer drops
 * expired areas, repaints where they were and stops itself when none are left. showLearn() and
 * setHint() work apart from the timer and repaint on their own.
 */
#include "ActivityOverlay.h"

namespace keyloom
{

namespace
{
    const juce::Colour glowColour { 0xffffb020 };
    const juce::Colour learnColour { 0xffc0392b };
    const juce::Colour hintBackground { 0xe8ffffff };

    constexpr int timerMs = 30;
} // namespace

ActivityOverlay::ActivityOverlay()
{
    setInterceptsMouseClicks (false, false);
}

void ActivityOverlay::light (juce::Rectangle<int> area)
{
    // The top left corner is the key, so lighting the same control again moves its end time
    // instead of adding a second glow.
    lit[{ area.getX(), area.getY() }] = { area, juce::Time::getMillisecondCounter() + (juce::uint32) glowMs };
    // The margin of 4 covers the outline, which reaches 1 + 2.5 / 2 = 2.25 pixels beyond the area.
    repaint (area.expanded (4));

    if (! isTimerRunning())
        startTimer (timerMs);
}

bool ActivityOverlay::isLit (juce::Rectangle<int> area) const
{
    auto found = lit.find ({ area.getX(), area.getY() });
    return found != lit.end() && found->second.first == area;
}

void ActivityOverlay::timerCallback()
{
    auto now = juce::Time::getMillisecondCounter();

    for (auto it = lit.begin(); it != lit.end();)
    {
        // The signed difference survives the counter's wrap to 0: now 0xfffffff0 against an end of
        // 0x10 gives -32, so the glow stays.
        if ((juce::int32) (now - it->second.second) >= 0)
        {
            repaint (it->second.first.expanded (4));
            it = lit.erase (it);
        }
        else
        {
            ++it;
        }
    }

    if (lit.empty())
        stopTimer();
}

void ActivityOverlay::showLearn (bool on)
{
    learnShown = on;
    repaint();
}

void ActivityOverlay::setHint (const juce::String& text)
{
    hint = text;
    repaint (learnArea().expanded (2));
}

juce::Rectangle<int> ActivityOverlay::learnArea() const
{
    return { 28, 79, 730, 24 };
}

void ActivityOverlay::paint (juce::Graphics& g)
{
    for (const auto& [position, glow] : lit)
    {
        auto area = glow.first.toFloat();
        g.setColour (glowColour.withAlpha (0.35f));
        g.fillRoundedRectangle (area.expanded (2.0f), 5.0f);
        g.setColour (glowColour);
        g.drawRoundedRectangle (area.expanded (1.0f), 5.0f, 2.5f);
    }

    if (! learnShown)
        return;

    // The view's border turns red, so that learn cannot go unnoticed, and the sign names the way out.
    g.setColour (learnColour);
    g.drawRoundedRectangle (juce::Rectangle<float> (12.0f, 12.0f, (float) getWidth() - 24.0f, 455.0f), 15.0f, 3.0f);

    auto area = learnArea();
    // Cuts the strip from the left: sign from 28 to 92, a gap of 6, hint from 98 to 758.
    auto badge = area.removeFromLeft (64);
    g.fillRoundedRectangle (badge.toFloat(), 6.0f);
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (14.0f, juce::Font::bold));
    g.drawText ("LEARN", badge, juce::Justification::centred, false);

    area.removeFromLeft (6);
    g.setColour (hintBackground);
    g.fillRoundedRectangle (area.toFloat(), 6.0f);
    g.setColour (juce::Colours::black);
    g.setFont (juce::Font (14.0f));
    g.drawText (hint, area.reduced (8, 0), juce::Justification::centredLeft, true);
}

} // namespace keyloom
