/*
 * Checks how the choice of a MIDI port leads to accepting a product, asking for units to be
 * released or only informing the user. One table holds the inputs and the expected result of each
 * case, and a single loop feeds them through detectProduct and decideConnect. The cases share no
 * state, so their order does not matter.
 */
#include "ConnectDecision.h"

#include <gtest/gtest.h>

namespace keyloom
{
namespace
{
    using Action = ConnectDecision::Action;

    const juce::String vantor = "Orbiq Vantor";
    const juce::String vantor2 = "Orbiq Vantor 2";
    const juce::String surel = "Orbiq Surel";
    const juce::String upgrade = upgradePortText;
    // The same port text with a number appended stands for a second unit in upgrade mode; in test
    // mode the pair must lead to inform instead of acceptProduct.
    const juce::String upgrade2 = juce::String (upgradePortText) + " 2";
    // Test mode turns this port from informAboutDevice into acceptProduct, while the port below
    // stays refused in both modes.
    const juce::String board = "Corvane Dev Midi";
    const juce::String other = "USB Keyboard";
} // namespace

TEST (ConnectDecision, FollowsTheTableRowByRow)
{
    const struct
    {
        const char* row;
        juce::String chosen;
        juce::StringArray outputs;
        bool testMode, acceptAnyProduct;
        // Where the port name does not settle the product, the accepted one comes from here: the
        // upgrade port in test mode with surelProduct as caller gives surelProduct. A known name
        // wins when any product is accepted: "Orbiq Surel" with a vantorProduct caller still gives
        // surelProduct.
        ProductId caller;
        Action action;
        juce::String message;
        // Compared only in rows that expect acceptProduct; the other rows fill it with
        // unknownProduct.
        ProductId product;
    } cases[] = {
        { "upgrade port chosen: ask", upgrade, { upgrade }, false, true, vantorProduct, Action::askToReleaseUnits, {}, unknownProduct },
        { "upgrade port, test mode, one such port", upgrade, { upgrade }, true, true, surelProduct, Action::acceptProduct, {}, surelProduct },
        { "upgrade port, test mode, two such ports", upgrade, { upgrade, upgrade2 }, true, true, vantorProduct, Action::inform, "Connect ONLY the device you want to update.", unknownProduct },
        { "development board", board, { board }, false, true, vantorProduct, Action::informAboutDevice, "This device may be not able to be upgraded by this software.", unknownProduct },
        { "development board, test mode", board, { board }, true, true, vantorProduct, Action::acceptProduct, {}, vantorProduct },
        { "unknown device", other, { other }, false, true, vantorProduct, Action::informAboutDevice, "This device may be not able to be upgraded by this software.", unknownProduct },
        { "unknown device, test mode", other, { other }, true, true, vantorProduct, Action::informAboutDevice, "This device may be not able to be upgraded by this software.", unknownProduct },
        { "known product, another unit in upgrade mode", vantor, { vantor, upgrade }, false, true, vantorProduct, Action::askToReleaseUnits, {}, unknownProduct },
        { "known product, any accepted", surel, { surel }, false, true, vantorProduct, Action::acceptProduct, {}, surelProduct },
        { "known product, two of them", vantor, { vantor, vantor2 }, false, true, vantorProduct, Action::inform, "Connect ONLY the device you want to update.", unknownProduct },
        { "the caller's product only, and it is", vantor, { vantor, surel }, false, false, vantorProduct, Action::acceptProduct, {}, vantorProduct },
        { "the caller's product only, two of them", vantor, { vantor, vantor2 }, true, false, vantorProduct, Action::inform, "Connect ONLY the device you want to update.", unknownProduct },
        { "the caller's product only, another", surel, { surel }, false, false, vantorProduct, Action::inform, "The current Keyloom cannot upgrade for this device.", unknownProduct },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.row);
        // The product is detected from the chosen name here instead of being listed in the table,
        // so a wrong detection also fails the row.
        const auto decision = decideConnect ({ c.chosen, detectProduct (c.chosen), c.caller, c.outputs, c.testMode, c.acceptAnyProduct });
        EXPECT_EQ (decision.action, c.action);
        EXPECT_EQ (decision.message, c.message);

        if (c.action == Action::acceptProduct)
        {
            EXPECT_EQ (decision.product, c.product);
        }
    }
}
} // namespace keyloom
