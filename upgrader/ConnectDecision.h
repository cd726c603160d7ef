#pragma once

#include "ProductCatalogue.h"

namespace keyloom
{
/** What the wizard's Connect step does once the user has chosen a port. */
struct ConnectDecision
{
    enum class Action
    {
        askToReleaseUnits, // some units are in firmware-upgrade mode already
        inform, // show message
        informAboutDevice, // show the device name, then message
        acceptProduct // upgrade product
    };

    Action action;
    juce::String message;
    ProductId product = unknownProduct;
};

struct ConnectSituation
{
    juce::String deviceName; // the chosen port
    ProductId detectedProduct; // detectProduct of deviceName
    ProductId callerProduct; // the product the wizard was opened for
    juce::StringArray systemOutputs;
    bool testMode;
    bool acceptAnyProduct;
};

ConnectDecision decideConnect (const ConnectSituation& situation);
} // namespace keyloom
