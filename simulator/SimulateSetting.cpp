/*
 * Turns the comma-separated setting into a list of unit models, stopping at the first item that is
 * empty, unknown or repeated. The list is built aside and handed over once the whole text has
 * passed.
 */
#include "SimulateSetting.h"
#include <algorithm>

namespace keyloom
{
namespace
{
    juce::Result failure (const juce::String& problem)
    {
        return juce::Result::fail (juce::String (simulateVariable) + ": " + problem
                                   + "; use vantor, surel or vantor,surel");
    }
} // namespace

juce::Result parseSimulateSetting (const juce::String& text, std::vector<UnitModel>& units)
{
    // Cleared first, so each early return leaves the caller an empty list.
    units.clear();

    if (text.trim().isEmpty())
        return juce::Result::ok();

    std::vector<UnitModel> named;
    juce::StringArray items;
    items.addTokens (text, ",", {});

    for (const auto& item : items)
    {
        const auto name = item.trim();

        if (name.isEmpty())
            return failure ("a unit name is missing in \"" + text + "\"");

        const auto model = modelNamed (name);

        if (! model.has_value())
            return failure ("\"" + name + "\" is not a unit");

        // Models are compared, not spellings, so a different case does not hide a repeat.
        if (std::find (named.begin(), named.end(), *model) != named.end())
            return failure ("\"" + name + "\" is named twice");

        named.push_back (*model);
    }

    units = std::move (named);
    return juce::Result::ok();
}

juce::Result readSimulateSetting (std::vector<UnitModel>& units)
{
    // An unset variable reads as empty text and so asks for no unit.
    return parseSimulateSetting (juce::SystemStats::getEnvironmentVariable (simulateVariable, {}), units);
}
} // namespace keyloom
