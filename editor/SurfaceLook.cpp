/*
 * Builds the surface's caption labels and colours its buttons through JUCE colour ids, so the
 * sections get one look without a look-and-feel class of their own.
 */
#include "SurfaceLook.h"

namespace keyloom
{

namespace SurfaceLook
{
    std::unique_ptr<juce::Label> makeLabel (const juce::String& text, float fontHeight, juce::Colour background)
    {
        auto label = std::make_unique<juce::Label> ("new label", text);
        juce::Font font (fontHeight);
        font.setTypefaceStyle ("Regular");
        label->setFont (font);
        label->setJustificationType (juce::Justification::centred);
        label->setEditable (false, false, false);
        label->setColour (juce::Label::textColourId, captionText);
        label->setColour (juce::Label::backgroundColourId, background);
        return label;
    }

    void paintButton (juce::Button& button, juce::Colour face, OwnCaption caption)
    {
        button.setColour (juce::TextButton::buttonColourId, face);
        button.setColour (juce::TextButton::buttonOnColourId, selected);

        // With light, the caption of a button that is on keeps whatever colour textColourOnId has
        // elsewhere. With hidden, both ids are set, or the caption would reappear under its label
        // once the button is selected. With lookAndFeel, neither is written.
        switch (caption)
        {
            case OwnCaption::light:
                button.setColour (juce::TextButton::textColourOffId, buttonText);
                break;
            case OwnCaption::hidden:
                button.setColour (juce::TextButton::textColourOffId, transparent);
                button.setColour (juce::TextButton::textColourOnId, transparent);
                break;
            case OwnCaption::lookAndFeel:
                break;
        }
    }
} // namespace SurfaceLook

} // namespace keyloom
