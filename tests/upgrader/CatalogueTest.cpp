/*
 * Checks how MIDI port names and firmware file names are sorted by product, and which ports are
 * offered for use. The first tests take single names and product codes; the later ones pass whole
 * port lists through the functions that filter, search and count them. The lists deliberately
 * contain blanks, duplicates and excluded ports, because listing drops these while counting
 * devices keeps duplicates.
 */
#include "ProductCatalogue.h"

#include <gtest/gtest.h>

namespace keyloom
{

namespace test
{
    TEST (Catalogue, ClassifiesPortNames)
    {
        const juce::String manager = upgradeDisplayName;

        const struct
        {
            const char* name;
            ProductId product;
            // In these rows a port is a unit port exactly when it is neither excluded nor in
            // upgrade mode. The product is judged separately: "mICROSOFT vantor" is excluded and
            // still detected as a Vantor, while "Midi Through Port-0" is a unit port of unknown
            // product.
            bool excluded, unit, upgradeMode;
            // Upgrade mode ports show one common name, without prefixes such as "2- ". Other names
            // come back untouched, including their outer spaces and letter case.
            juce::String displayName;
        } cases[] = {
            { "Vantor", vantorProduct, false, true, false, "Vantor" },
            { "  VANTOR  ", vantorProduct, false, true, false, "  VANTOR  " },
            { "Surel 2", surelProduct, false, true, false, "Surel 2" },
            { "Corvane firmware upgrade", unknownProduct, false, false, true, manager },
            { "2- corvane FIRMWARE Upgrade", unknownProduct, false, false, true, manager },
            { "Microsoft GS Wavetable Synth", unknownProduct, true, false, false, "Microsoft GS Wavetable Synth" },
            { "mICROSOFT vantor", vantorProduct, true, false, false, "mICROSOFT vantor" },
            { "Midi Through Port-0", unknownProduct, false, true, false, "Midi Through Port-0" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            EXPECT_EQ (detectProduct (c.name), c.product);
            EXPECT_EQ (isExcludedPort (c.name), c.excluded);
            EXPECT_EQ (isUnitPort (c.name), c.unit);
            EXPECT_EQ (isUpgradeModePort (c.name), c.upgradeMode);
            EXPECT_EQ (portDisplayName (c.name), c.displayName);
        }
    }

    TEST (Catalogue, TheDeveloperTestModeAlsoTakesCorvaneMidiPortsForUpgradeModePorts)
    {
        EXPECT_FALSE (isUpgradeModePort ("Corvane USB Midi 1"));
        // The second argument turns the test mode on. Outer spaces and letter case do not matter,
        // but the order of the words does, as the next check shows.
        EXPECT_TRUE (isUpgradeModePort (" corvane usb MIDI 1 ", true));
        EXPECT_FALSE (isUpgradeModePort ("USB Midi Corvane", true));
    }

    TEST (Catalogue, GivesEveryUnlistedCodeTheDefaults)
    {
        // The two real products share the defaults with codes that name no product, including a
        // negative one. The enter mode code is simply the product code handed back, so -1 gives
        // -1.
        for (auto product : { vantorProduct, surelProduct, unknownProduct, 157, -1 })
        {
            SCOPED_TRACE (product);
            EXPECT_EQ (enterModeCode (product), product);
            EXPECT_EQ (enterCommandForm (product), EnterCommandForm::nineByte);
            EXPECT_EQ (enterCommandByte7 (product), 0x7f);
            EXPECT_EQ (eraseModeByte (product), 0x70);
            EXPECT_EQ (firmwareIndexPath (product), "firmware.xml");
            EXPECT_FALSE (isSpecialEditionProduct (product));
        }

        EXPECT_EQ (productDisplayName (unknownProduct), "Unknown");
        EXPECT_EQ (productDisplayName (157), "Unknown");
    }

    TEST (Catalogue, MatchesFirmwareFileNamesToTheirProduct)
    {
        const struct
        {
            const char* fileName;
            // A file matches when the product word is directly followed by an underscore, wherever
            // it stands. So "vantor.bin" fits neither product, and "vantor surel_.bin" fits only
            // the Surel. The unknown product accepts each of these names.
            bool vantor, surel, unknown;
        } cases[] = {
            { "vantor_fw_1025.bin", true, false, true },
            { "orbiq-vantor_v2.bin", true, false, true },
            { "surel_1.3.bin", false, true, true },
            { "vantor.bin", false, false, true },
            { "vantor surel_.bin", false, true, true },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.fileName);
            EXPECT_EQ (firmwareFileMatchesProduct (c.fileName, vantorProduct), c.vantor);
            EXPECT_EQ (firmwareFileMatchesProduct (c.fileName, surelProduct), c.surel);
            EXPECT_EQ (firmwareFileMatchesProduct (c.fileName, unknownProduct), c.unknown);
        }
    }

    TEST (Catalogue, ListsAndMapsTheSystemsPorts)
    {
        const juce::StringArray outputs { "Orbiq Vantor", "", "  ", "Microsoft GS Wavetable Synth", "Orbiq Vantor", "1- Corvane firmware upgrade", "2- Corvane firmware upgrade", "Orbiq Vantor 2" };

        // Eight entries shrink to four: the two blanks, the Microsoft synth and the second "Orbiq
        // Vantor" are dropped, and the rest keep their order.
        EXPECT_EQ (listOutputPorts (outputs),
                   juce::StringArray ({ "Orbiq Vantor", "1- Corvane firmware upgrade", "2- Corvane firmware upgrade", "Orbiq Vantor 2" }));
        // Duplicates are removed by port name, not by display name, so the two upgrade ports both
        // stay and show the same text.
        EXPECT_EQ (listOutputPortDisplayNames (outputs),
                   juce::StringArray ({ "Orbiq Vantor", upgradeDisplayName, upgradeDisplayName, "Orbiq Vantor 2" }));

        // The display name leads back to the first port that shows it.
        EXPECT_EQ (portForDisplayName (upgradeDisplayName, outputs), "1- Corvane firmware upgrade");
        // An empty string means that no port shows the name.
        EXPECT_EQ (portForDisplayName (upgradeDisplayName, { "Orbiq Vantor" }), "");
        EXPECT_EQ (portForDisplayName ("Orbiq Vantor 2", outputs), "Orbiq Vantor 2");

        EXPECT_EQ (countPortsContaining (upgradePortText, outputs), 2);
        // This search is case-sensitive, unlike the classification of port names: the ports say
        // "Corvane", so "corvane" finds nothing.
        EXPECT_EQ (countPortsContaining ("corvane", outputs), 0);
        // The index counts in the filtered list, where "Orbiq Vantor 2" is at 3; in the raw list
        // it is at 7. Using it on the raw list would pick the wrong port.
        EXPECT_EQ (indexOfPortContaining ("Vantor 2", outputs), 3);
        EXPECT_EQ (indexOfPortContaining ("Surel", outputs), -1);
        EXPECT_EQ (findPortOfProduct (vantorProduct, outputs), "Orbiq Vantor");
        EXPECT_EQ (findPortOfProduct (surelProduct, outputs), "");

        // Works on the raw list: "Orbiq Vantor" twice and "Orbiq Vantor 2" make three. The upgrade
        // ports name no product and are counted apart.
        const auto count = countDevices (vantorProduct, outputs);
        EXPECT_EQ (count.upgradePorts, 2);
        EXPECT_EQ (count.productPorts, 3); // duplicates are counted as listed
    }

    TEST (Catalogue, CountsTwoVantorsAndNoUnitInUpgradeMode)
    {
        // A numbered second unit counts for the product, a unit of another product does not.
        const auto count = countDevices (vantorProduct, { "Orbiq Vantor", "Orbiq Vantor 2", "Orbiq Surel" });
        EXPECT_EQ (count.upgradePorts, 0);
        EXPECT_EQ (count.productPorts, 2);
    }

    TEST (Catalogue, ListsUnitInputs)
    {
        const juce::StringArray inputs { "Orbiq Vantor", "Corvane firmware upgrade", "microsoft midi", "Orbiq Vantor", " ", "Midi Through" };

        // The flag decides only about upgrade mode ports. Blanks, duplicates and Microsoft ports
        // are dropped either way, and an upgrade port that is let in keeps its own name and its
        // place in the order.
        EXPECT_EQ (listUnitInputs (inputs, false), juce::StringArray ({ "Orbiq Vantor", "Midi Through" }));
        EXPECT_EQ (listUnitInputs (inputs, true), juce::StringArray ({ "Orbiq Vantor", "Corvane firmware upgrade", "Midi Through" }));
    }
} // namespace test

} // namespace keyloom
