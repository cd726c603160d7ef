#pragma once

#include <functional>
#include <juce_events/juce_events.h>

// Runs the message loop until done() holds; false when it still does not after ten seconds.
inline bool dispatchUntil (const std::function<bool()>& done)
{
    const auto giveUp = juce::Time::getMillisecondCounter() + 10000;

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > giveUp)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    return true;
}
