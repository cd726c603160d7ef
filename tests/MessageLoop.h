#pragma once

#include <functional>
#include <juce_events/juce_events.h>

namespace keyloom
{

// Runs the message loop until done() holds; false when it still does not after a minute. The
// limit only ends a wait that would never end: twenty flashes of the wizard's auto-repeat took
// more than ten seconds under Wine on a loaded machine.
inline bool dispatchUntil (const std::function<bool()>& done)
{
    const auto giveUp = juce::Time::getMillisecondCounter() + 60000;

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > giveUp)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    return true;
}

} // namespace keyloom
