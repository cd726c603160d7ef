#pragma once

#include "UnitModel.h"
#include <vector>

namespace keyloom
{
/** The environment variable that asks the editor and the command-line tool for simulated units. */
inline constexpr const char* simulateVariable = "KEYLOOM_SIMULATE";

/** Reads the variable's text: model names separated by commas ("vantor", "surel",
    "vantor,surel"), ignoring case and blanks around each name. Empty or blank text asks for no
    unit. On success units holds the models in the order named; on failure it is empty and the
    result says what was wrong. */
juce::Result parseSimulateSetting (const juce::String& text, std::vector<UnitModel>& units);

/** parseSimulateSetting on the variable's value in this process's environment. */
juce::Result readSimulateSetting (std::vector<UnitModel>& units);
} // namespace keyloom
