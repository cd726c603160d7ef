#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The pictures of the surface, compiled into the program. Each is decoded the first time it is
// shown, so the extender's pictures cost nothing until the extender layout is chosen.
class SurfacePictures
{
public:
    const juce::Image& logo();
    const juce::Image& namePlate (bool extender);
    const juce::Image& background (bool extender);

    static juce::Image windowIcon();

private:
    juce::Image logoImage;
    juce::Image namePlates[2];
    juce::Image backgrounds[2];
};
