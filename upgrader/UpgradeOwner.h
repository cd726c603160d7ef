#pragma once

#include "ProductCatalogue.h"

namespace corvane
{
/** What the flashing sequence needs from the window that runs it: the product being upgraded,
    and somewhere to show progress and status. Called on the message thread. */
class UpgradeOwner
{
public:
    virtual ~UpgradeOwner() = default;

    virtual ProductId getCurrentProduct() const = 0;

    /** The wizard's progress: done of total within step (0..4). */
    virtual void setProgress (int step, int done, int total) = 0;

    virtual void setStatusText (const juce::String& text) = 0;
};
} // namespace corvane
