#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A ring around the control of the view that has the keyboard focus, drawn over the whole view
// and letting every click through. As in most programs it shows once the keyboard moves the
// focus and goes with the next click, so that the picture stays as it was for the mouse. It is
// drawn in the view's pixels, so it grows with the zoom.
class FocusRing : public juce::Component, private juce::FocusChangeListener
{
public:
    explicit FocusRing (juce::Component& view);
    ~FocusRing() override;

    // A key that moves the focus or acts on the focused control was pressed.
    void keyboardUsed();

    // Where the ring is drawn, in the ring's (the view's) pixels; empty while none shows.
    juce::Rectangle<int> ringArea() const;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;

private:
    void globalFocusChanged (juce::Component* focused) override;

    juce::Component& view;
    bool shown = false;

    JUCE_DECLARE_NON_COPYABLE (FocusRing)
};
