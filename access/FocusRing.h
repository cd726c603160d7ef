#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace keyloom
{

// A ring around the control of a view that has the keyboard focus, drawn over the whole view
// and letting every click through. As in most programs it shows once a key moves the focus or
// acts on the focused control, and goes with the next click, so that the view stays as it was for
// the mouse. It is drawn in the view's pixels, so it grows with the zoom.
class FocusRing : public juce::Component, private juce::FocusChangeListener, private juce::KeyListener
{
public:
    explicit FocusRing (juce::Component& view);
    ~FocusRing() override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;

private:
    // Where the ring is drawn, in the ring's (the view's) pixels; empty while none shows.
    juce::Rectangle<int> ringArea() const;

    void globalFocusChanged (juce::Component* focused) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override;

    juce::Component& view;
    bool shown = false;

    JUCE_DECLARE_NON_COPYABLE (FocusRing)
};

} // namespace keyloom
