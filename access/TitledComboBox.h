#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace keyloom
{

// A combo box that screen readers name by its title (what its label says) and whose value is its
// text. JUCE 7.0.5's own combo box gives its text as its name too, so a reader says the selection
// twice and never what the box is for.
class TitledComboBox : public juce::ComboBox
{
public:
    using juce::ComboBox::ComboBox;

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
};

} // namespace keyloom
