#include "ProductCatalogue.h"

namespace corvane
{
namespace
{
    struct PortPattern
    {
        const char* pattern;
        ProductId product;
    };

    // Tested in order: a pattern that also matches the names of a later row must come first.
    constexpr PortPattern portPatterns[] = {
        { "*vantor*", vantorProduct },
        { "*surel*", surelProduct },
    };

    struct ProductName
    {
        ProductId product;
        const char* name;
    };

    constexpr ProductName productNames[] = {
        { vantorProduct, "Vantor" },
        { surelProduct, "Surel" },
    };
} // namespace

ProductId detectProduct (const juce::String& portName)
{
    const auto name = portName.toLowerCase().trim();

    for (const auto& row : portPatterns)
        if (name.matchesWildcard (row.pattern, true))
            return row.product;

    return unknownProduct;
}

juce::String productDisplayName (ProductId product)
{
    for (const auto& row : productNames)
        if (row.product == product)
            return row.name;

    return "Unknown";
}

bool isUpgradeModePort (const juce::String& portName)
{
    return portName.containsIgnoreCase (upgradePortText);
}
} // namespace corvane
