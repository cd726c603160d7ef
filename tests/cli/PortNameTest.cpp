/*
 * Runs tables of port names through the name matchers, to pin which ports are offered, which
 * product a name stands for and which names mark a unit in upgrade mode. Rows are checked with
 * EXPECT and print their name, so one run reports every row that fails.
 */
#include "OrbiqPortName.h"
#include "ProductCatalogue.h"

#include <gtest/gtest.h>

namespace keyloom
{

TEST (PortNames, TheEditorOffersOrbiqAndCorvaneMidiPorts)
{
    // "Orbiq" is enough wherever it stands, while "Corvane" needs "midi" too, in either order and
    // even joined as in "midicorvane". "Orbi q" shows that the word must be unbroken.
    const struct
    {
        const char* name;
        bool offered;
    } cases[] = {
        { "Orbiq Vantor", true },
        { "ORBIQ", true },
        { "2- orBiQ Surel 3", true },
        { "Corvane MIDI 1", true },
        { "CORVANE device midi", true },
        { "midicorvane", true },
        { "Corvane port", false },
        { "Midi Through Port-0", false },
        { "Orbi q", false },
        { "", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (isOrbiqPortName (c.name), c.offered) << c.name;
}

TEST (PortNames, ProductsAreDetectedFromTheTrimmedNameIgnoringCase)
{
    // An upgrade-mode name gives no product, so the product cannot be told from such a port.
    const struct
    {
        const char* name;
        ProductId product;
    } cases[] = {
        { "Vantor", vantorProduct },
        { "  VANTOR  ", vantorProduct },
        { "Orbiq Vantor 2", vantorProduct },
        { "Surel 2", surelProduct },
        { "\tsUREL", surelProduct },
        { "Vantor Surel", vantorProduct }, // the first row that matches wins
        { "Corvane firmware upgrade", unknownProduct },
        { "Vant or", unknownProduct },
        { "Midi Through Port-0", unknownProduct },
        { "", unknownProduct },
    };

    for (const auto& c : cases)
        EXPECT_EQ (detectProduct (c.name), c.product) << c.name;
}

TEST (PortNames, ProductNamesAndUpgradeModePorts)
{
    EXPECT_EQ (productDisplayName (156), "Vantor");
    EXPECT_EQ (productDisplayName (161), "Surel");
    EXPECT_EQ (productDisplayName (unknownProduct), "Unknown");
    // 157 lies between the two known ids: they are matched singly, not as a range.
    EXPECT_EQ (productDisplayName (157), "Unknown");

    const struct
    {
        const char* name;
        bool upgradeMode;
    } cases[] = {
        { "Corvane firmware upgrade", true },
        { "1- corvane FIRMWARE upgrade 2", true },
        { "Corvane firmware", false },
        { "Orbiq Vantor", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (isUpgradeModePort (c.name), c.upgradeMode) << c.name;
}

} // namespace keyloom
