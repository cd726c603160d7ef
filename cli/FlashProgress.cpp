/*
 * Turns the flash's callbacks into text on a stream. The latest byte counts and status are kept,
 * because on a terminal either callback redraws the whole line from both. Elsewhere each callback
 * writes lines of its own, and progress is thinned out to tenths. Other text for the same stream
 * needs finish() first, or it would land on the bar's line.
 */
#include "FlashProgress.h"

#include "UpgradePackets.h"

namespace keyloom
{

namespace
{
    constexpr int barWidth = 40;
    constexpr int statusWidth = 14; // clears a longer status drawn before

    // The flash reports bytes done of the image size plus 3 (connect, erase and reset count one each).
    juce::String describe (int done, int total)
    {
        const auto imageSize = total - 3;
        const auto blocksDone = done >= blockSize ? blockCount (done) : 0;
        // Widened before multiplying: done * 100 would overflow an int from about 21 MB on.
        const auto percent = total > 0 ? juce::jlimit (0, 100, (int) ((juce::int64) done * 100 / total)) : 0;
        return juce::String (percent).paddedLeft (' ', 3) + "%  block " + juce::String (blocksDone) + " of " + juce::String (blockCount (imageSize));
    }
} // namespace

FlashProgress::FlashProgress (std::ostream& stream, bool terminal)
    : out (stream)
    , isTerminal (terminal)
{
}

void FlashProgress::flashProgress (int newDone, int newTotal)
{
    done = newDone;
    total = newTotal;

    if (isTerminal)
    {
        drawBar();
        return;
    }

    const auto tenth = total > 0 ? (int) ((juce::int64) done * 10 / total) : 0;
    // With a total of 1003 the last block is written at 1000, which is still tenth 9 and may have
    // been printed already; this test prints it all the same. An image of no bytes does not count.
    const auto lastBlockWritten = done == total - 3 && done > 0;

    if (tenth != lastTenth || lastBlockWritten)
    {
        lastTenth = tenth;
        out << describe (done, total) << std::endl;
    }
}

void FlashProgress::flashStatus (const juce::String& text)
{
    status = text;

    if (isTerminal)
        drawBar();
    else
        out << text << std::endl;
}

void FlashProgress::finish()
{
    // Clearing the flag makes a second call do nothing, and the next draw starts on the fresh
    // line.
    if (barShown)
        out << std::endl;

    barShown = false;
}

void FlashProgress::drawBar()
{
    // Rounded down: 501 of 1003 fills 19 of the 40 places.
    const auto filled = total > 0 ? juce::jlimit (0, barWidth, (int) ((juce::int64) done * barWidth / total)) : 0;
    out << "\r[" << juce::String::repeatedString ("#", filled) << juce::String::repeatedString (".", barWidth - filled) << "] "
        << describe (done, total) << "  " << status.paddedRight (' ', statusWidth) << std::flush;
    barShown = true;
}

} // namespace keyloom
