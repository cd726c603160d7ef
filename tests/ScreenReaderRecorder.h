/*
 * Counts value and title changes per component and collects announcements in the order heard, from
 * construction or the last clear() on. The listener callbacks fill the containers that the public
 * methods read.
 */
#pragma once

#include "ScreenReader.h"

#include <map>

namespace keyloom
{

// Hears, while it lives, what the program tells screen readers beyond the focused control.
class ScreenReaderRecorder : private ScreenReader::Listener
{
public:
    ScreenReaderRecorder() { ScreenReader::addListener (*this); }
    ~ScreenReaderRecorder() override { ScreenReader::removeListener (*this); }

    int valueChanges (const juce::Component& component) const { return countIn (values, component); }
    int titleChanges (const juce::Component& component) const { return countIn (titles, component); }

    void clear()
    {
        values.clear();
        titles.clear();
        announcements.clear();
    }

    juce::StringArray announcements;

private:
    static int countIn (const std::map<const juce::Component*, int>& counts, const juce::Component& component)
    {
        // Uses find() because operator[] would insert an entry; a component never heard of counts
        // as 0.
        const auto found = counts.find (&component);
        return found != counts.end() ? found->second : 0;
    }

    void valueChanged (juce::Component& component) override { ++values[&component]; }
    void titleChanged (juce::Component& component) override { ++titles[&component]; }
    void announced (const juce::String& text) override { announcements.add (text); }

    // Keyed by address, so a component created where a deleted one lay would continue its count
    // unless clear() comes between.
    std::map<const juce::Component*, int> values, titles;
};

} // namespace keyloom
