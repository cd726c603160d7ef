#pragma once

#include <juce_core/juce_core.h>

// What the upgrader knows about the maker's products and the MIDI port names they show.
namespace corvane
{
// The maker's product number; the same number travels in the mapping header, the upgrade-mode
// command and the firmware index.
using ProductId = int;

constexpr ProductId vantorProduct = 156;
constexpr ProductId surelProduct = 161;
constexpr ProductId unknownProduct = 2000; // no known product

// The text in the port names of a unit in firmware-upgrade mode.
inline constexpr const char* upgradePortText = "Corvane firmware upgrade";

// The product whose port-name pattern first matches the lower-cased, trimmed name;
// unknownProduct when none does.
ProductId detectProduct (const juce::String& portName);

// "Vantor", "Surel", or "Unknown" for any other code.
juce::String productDisplayName (ProductId product);

// The name contains upgradePortText, ignoring case.
bool isUpgradeModePort (const juce::String& portName);
} // namespace corvane
