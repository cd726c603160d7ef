#pragma once

#include "FlashEngine.h"

#include <ostream>

namespace keyloom
{

// Shows a flash's progress on a stream: on a terminal one line redrawn in place (bar, percent,
// blocks, status), otherwise plain lines, one per status, per tenth of the way and for the last block.
class FlashProgress final : public FlashEngine::Listener
{
public:
    FlashProgress (std::ostream& out, bool isTerminal);

    void flashProgress (int done, int total) override;
    void flashStatus (const juce::String& text) override;

    // Ends a bar still drawn in place.
    void finish();

private:
    void drawBar();

    std::ostream& out;
    const bool isTerminal;

    int done = 0, total = 0;
    juce::String status;
    bool barShown = false;
    int lastTenth = -1;
};

} // namespace keyloom
