#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace keyloom
{

// Colours and labels the two surface sections share.
namespace SurfaceLook
{
    inline const juce::Colour selected { 0x706655a8 };
    inline const juce::Colour transparent { 0x00000000 };
    inline const juce::Colour captionText { 0xff000000 };
    inline const juce::Colour captionBackground { 0x0affffff };
    inline const juce::Colour plainButton { 0x20404040 };
    inline const juce::Colour jogButton { 0x28404040 };
    inline const juce::Colour buttonText { 0xffd0ffff };

    // A read-only, centred label in black, in a plain font of the given height.
    std::unique_ptr<juce::Label> makeLabel (const juce::String& text, float fontHeight, juce::Colour background);

    // How a button shows a caption on itself: in light text, not at all (both text colours
    // transparent), or with the look-and-feel's colours (its caption goes to a label).
    enum class OwnCaption
    {
        light,
        hidden,
        lookAndFeel
    };

    // Gives a button the surface's colours: its face, the selection, and its own caption's colours.
    void paintButton (juce::Button& button, juce::Colour face, OwnCaption caption);
} // namespace SurfaceLook

} // namespace keyloom
