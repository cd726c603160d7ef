/*
 * Picks the Connect step's action from the given situation alone, through a chain of checks in
 * which the first match decides. A port with no detected product is judged by its name, any other
 * by the outputs present and then by its product.
 */
#include "ConnectDecision.h"

namespace keyloom
{
namespace
{
    const char* const onlyOneDevice = "Connect ONLY the device you want to update.";
    const char* const mayNotUpgrade = "This device may be not able to be upgraded by this software.";
    const char* const otherProduct = "The current Keyloom cannot upgrade for this device.";

    ConnectDecision ask() { return { ConnectDecision::Action::askToReleaseUnits, {} }; }
    ConnectDecision inform (const char* message) { return { ConnectDecision::Action::inform, message }; }
    ConnectDecision informAboutDevice() { return { ConnectDecision::Action::informAboutDevice, mayNotUpgrade }; }
    ConnectDecision accept (ProductId product) { return { ConnectDecision::Action::acceptProduct, {}, product }; }

    // More than one unit answering to the same port would all be upgraded at once.
    ConnectDecision acceptIfAlone (const juce::String& portText, ProductId product, const juce::StringArray& outputs)
    {
        // The count normally includes the chosen port itself, so one match is accepted and two are
        // refused; zero also passes.
        return countPortsContaining (portText, outputs) > 1 ? inform (onlyOneDevice) : accept (product);
    }
} // namespace

ConnectDecision decideConnect (const ConnectSituation& s)
{
    if (s.detectedProduct == unknownProduct)
    {
        if (s.deviceName.containsIgnoreCase (upgradePortText))
            return s.testMode ? acceptIfAlone (upgradePortText, s.callerProduct, s.systemOutputs) : ask();

        // The name gives no product here, so the caller's is taken, without counting outputs.
        if (s.testMode && s.deviceName.matchesWildcard (testPortPattern, true))
            return accept (s.callerProduct);

        return informAboutDevice();
    }

    // Checked before the product, so even a matching device is not accepted while an upgrade port
    // is present.
    if (countPortsContaining (upgradePortText, s.systemOutputs) > 0)
        return ask();

    if (s.acceptAnyProduct || s.detectedProduct == s.callerProduct)
        return acceptIfAlone (s.deviceName, s.detectedProduct, s.systemOutputs);

    return inform (otherProduct);
}
} // namespace keyloom
