#pragma once

#include "UserPreferences.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace keyloom
{

// Zooms the whole program in steps with Ctrl+= (or Ctrl++), Ctrl+- and Ctrl+0. The zoom is JUCE's
// global scale, so the main window, its dialogs, the about box and the wizard all follow it and a
// click lands on the control under it at every step. The main window keeps its top-left corner on
// the screen and takes its content's new size. The zoom is remembered in the user's preferences.
class WindowZoom
{
public:
    static constexpr int steps[] = { 75, 100, 125, 150, 175, 200 };
    static constexpr int plainPercent = 100;

    // The zoom a preference file remembers, or 100 % when none or no step is remembered.
    static int rememberedPercent (const UserPreferences& preferences);

    // The next step up (direction 1) or down (−1) from a zoom, staying at the ends.
    static int stepFrom (int percent, int direction);

    // Sets the remembered zoom before the window shows, so that it opens at that size.
    WindowZoom (juce::ResizableWindow& window, UserPreferences& preferences);

    // Zooms for the three keys; false for every other key.
    bool keyPressed (const juce::KeyPress& key);

    void zoomTo (int percent);
    int getPercent() const { return percent; }

private:
    juce::ResizableWindow& window;
    UserPreferences& preferences;
    int percent = plainPercent;
    bool reportedFailure = false;
};

} // namespace keyloom
