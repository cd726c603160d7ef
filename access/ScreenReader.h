#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace keyloom
{

// Tells screen readers what happens beyond the focused control: a control whose value changed, and
// announcements of what happened elsewhere (a transfer's outcome, a file loaded). JUCE passes both
// to the system's accessibility bridge where there is one (Windows, macOS); listeners hear them on
// every system, which is how the program's own tests check what a screen reader would be told.
namespace ScreenReader
{
    void valueChanged (juce::Component& component);
    void titleChanged (juce::Component& component);
    void announce (const juce::String& text, juce::AccessibilityHandler::AnnouncementPriority priority = juce::AccessibilityHandler::AnnouncementPriority::medium);

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void valueChanged (juce::Component&) {}
        virtual void titleChanged (juce::Component&) {}
        virtual void announced (const juce::String&) {}
    };

    // Message thread only.
    void addListener (Listener& listener);
    void removeListener (Listener& listener);
} // namespace ScreenReader

} // namespace keyloom
