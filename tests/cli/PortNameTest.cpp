#include "OrbiqPortName.h"
#include "ProductCatalogue.h"

#include <gtest/gtest.h>

TEST (PortNames, TheEditorOffersOrbiqAndCorvaneMidiPorts)
{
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
    const struct
    {
        const char* name;
        corvane::ProductId product;
    } cases[] = {
        { "Vantor", corvane::vantorProduct },
        { "  VANTOR  ", corvane::vantorProduct },
        { "Orbiq Vantor 2", corvane::vantorProduct },
        { "Surel 2", corvane::surelProduct },
        { "\tsUREL", corvane::surelProduct },
        { "Vantor Surel", corvane::vantorProduct }, // the first row that matches wins
        { "Corvane firmware upgrade", corvane::unknownProduct },
        { "Vant or", corvane::unknownProduct },
        { "Midi Through Port-0", corvane::unknownProduct },
        { "", corvane::unknownProduct },
    };

    for (const auto& c : cases)
        EXPECT_EQ (corvane::detectProduct (c.name), c.product) << c.name;
}

TEST (PortNames, ProductNamesAndUpgradeModePorts)
{
    EXPECT_EQ (corvane::productDisplayName (156), "Vantor");
    EXPECT_EQ (corvane::productDisplayName (161), "Surel");
    EXPECT_EQ (corvane::productDisplayName (corvane::unknownProduct), "Unknown");
    EXPECT_EQ (corvane::productDisplayName (157), "Unknown");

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
        EXPECT_EQ (corvane::isUpgradeModePort (c.name), c.upgradeMode) << c.name;
}
