#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace keyloom
{

// The pictures of the surface for the scale they are shown at: physical pixels per pixel of the
// main view, the desktop's scale times the zoom. At scale 1 they are the PNGs compiled into the
// program, each decoded the first time it is shown, so the extender's pictures cost nothing until
// the extender layout is chosen. At any other scale the artwork draws them at that scale the first
// time they are shown there, so that their edges are as sharp as the text beside them; they are
// kept until the scale changes.
class SurfacePictures
{
public:
    const juce::Image& logo (float scale);
    const juce::Image& namePlate (bool extender, float scale);
    const juce::Image& background (bool extender, float scale);

    static juce::Image windowIcon();

private:
    struct Picture
    {
        juce::Image image;
        float scale = 0.0f;
    };

    Picture logoPicture;
    Picture namePlates[2];
    Picture backgrounds[2];
};

} // namespace keyloom
