#pragma once

#include "FlashEngine.h"
#include "ProductCatalogue.h"
#include "UpgradeEnvironment.h"

#include <functional>

namespace keyloom
{
/** Flashing from a tool that has no one to answer questions: the wizard's Enter, Activate and
    Upgrade steps in one go, for the unit behind portName. */
struct UnattendedFlash
{
    /** A line for the person who started it. */
    std::function<void (const juce::String& line)> say;

    /** Asked between packets (and while waiting for the unit to enter upgrade mode); true stops. */
    std::function<bool()> stopRequested;
};

/** Flashes image to the unit behind portName; fails with the text to show. */
juce::Result flashUnattended (const juce::String& portName,
                              ProductId product,
                              const juce::MemoryBlock& image,
                              FlashEngine::Listener& progress,
                              const UnattendedFlash& tool,
                              const UpgradeEnvironment& environment = standardUpgradeEnvironment());
} // namespace keyloom
