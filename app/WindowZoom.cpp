#include "WindowZoom.h"

#include <algorithm>

namespace keyloom
{

namespace
{
    float scaleOf (int percent) { return (float) percent / 100.0f; }

    bool isCommandKey (const juce::KeyPress& key)
    {
        return key.getModifiers().isCtrlDown() && ! key.getModifiers().isAltDown();
    }

    // Ctrl++ arrives as '+' with Shift on keyboards where + is a shifted =.
    int directionOf (const juce::KeyPress& key)
    {
        const auto code = key.getKeyCode();

        if (code == '=' || code == '+' || code == juce::KeyPress::numberPadAdd)
            return 1;

        if (code == '-' || code == juce::KeyPress::numberPadSubtract)
            return -1;

        return 0;
    }
} // namespace

int WindowZoom::rememberedPercent (const UserPreferences& preferences)
{
    const auto remembered = preferences.getZoomPercent (plainPercent);
    return std::find (std::begin (steps), std::end (steps), remembered) != std::end (steps) ? remembered : plainPercent;
}

int WindowZoom::stepFrom (int from, int direction)
{
    if (direction > 0)
    {
        const auto next = std::upper_bound (std::begin (steps), std::end (steps), from);
        return next != std::end (steps) ? *next : steps[std::size (steps) - 1];
    }

    const auto next = std::lower_bound (std::begin (steps), std::end (steps), from);
    return next != std::begin (steps) ? *std::prev (next) : steps[0];
}

WindowZoom::WindowZoom (juce::ResizableWindow& windowToZoom, UserPreferences& userPreferences)
    : window (windowToZoom)
    , preferences (userPreferences)
    , percent (rememberedPercent (userPreferences))
{
    juce::Desktop::getInstance().setGlobalScaleFactor (scaleOf (percent));
}

bool WindowZoom::keyPressed (const juce::KeyPress& key)
{
    if (! isCommandKey (key))
        return false;

    if (const auto direction = directionOf (key); direction != 0)
    {
        zoomTo (stepFrom (percent, direction));
        return true;
    }

    if (key.getKeyCode() == '0' || key.getKeyCode() == juce::KeyPress::numberPad0)
    {
        zoomTo (plainPercent);
        return true;
    }

    return false;
}

void WindowZoom::zoomTo (int newPercent)
{
    if (newPercent == percent)
        return;

    auto& desktop = juce::Desktop::getInstance();

    // Window positions are in zoomed pixels, so the corner is carried over in the screen's own.
    const auto corner = window.getScreenPosition().toFloat() * desktop.getGlobalScaleFactor();
    auto* content = window.getContentComponent();
    const auto contentSize = content != nullptr ? content->getLocalBounds() : juce::Rectangle<int>();

    percent = newPercent;
    desktop.setGlobalScaleFactor (scaleOf (percent));

    // The new scale has shrunk or grown the window's size in zoomed pixels; the content keeps its own.
    if (content != nullptr)
        window.setContentComponentSize (contentSize.getWidth(), contentSize.getHeight());

    auto bounds = window.getBounds().withPosition ((corner / scaleOf (percent)).roundToInt());

    // A window grown past the screen's edge moves back in, as far as it fits.
    if (const auto* display = desktop.getDisplays().getDisplayForRect (bounds))
    {
        const auto area = display->userArea;
        bounds.setPosition (juce::jmax (area.getX(), juce::jmin (bounds.getX(), area.getRight() - bounds.getWidth())),
                            juce::jmax (area.getY(), juce::jmin (bounds.getY(), area.getBottom() - bounds.getHeight())));
    }

    window.setBounds (bounds);

    if (const auto saved = preferences.setZoomPercent (percent); saved.failed() && ! reportedFailure)
    {
        // Once per run: every further step would only repeat it.
        reportedFailure = true;
        juce::Logger::writeToLog ("Keyloom: " + saved.getErrorMessage());
    }
}

} // namespace keyloom
