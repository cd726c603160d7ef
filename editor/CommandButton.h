#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace keyloom
{

// One of the main view's command buttons (Connect, Send Data, Load File, Save File, Firmware
// Upgrade); the type tells them apart from the surface's buttons.
class CommandButton : public juce::TextButton
{
public:
    using juce::TextButton::TextButton;
};

} // namespace keyloom
