#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

namespace keyloom
{

// Drawn over the whole main view, letting every click through: the short glow of controls the
// unit has just used, as its own LEDs would light, and while learn is on the learn sign with its
// hint line.
class ActivityOverlay : public juce::Component, private juce::Timer
{
public:
    ActivityOverlay();

    static constexpr int glowMs = 180;

    // Lights an area (in the overlay's coordinates) for glowMs from now.
    void light (juce::Rectangle<int> area);
    bool isLit (juce::Rectangle<int> area) const;

    // The learn sign and its hint line; shown while learn is on.
    void showLearn (bool on);
    void setHint (const juce::String& text);
    const juce::String& getHint() const { return hint; }

    // Where the learn sign and its hint sit: on the picture's display strip, where the unit itself
    // shows text, in both layouts.
    juce::Rectangle<int> learnArea() const;

    void paint (juce::Graphics& g) override;

private:
    void timerCallback() override;

    std::map<std::pair<int, int>, std::pair<juce::Rectangle<int>, juce::uint32>> lit; // by position: area, end time
    bool learnShown = false;
    juce::String hint;

    JUCE_DECLARE_NON_COPYABLE (ActivityOverlay)
};

} // namespace keyloom
