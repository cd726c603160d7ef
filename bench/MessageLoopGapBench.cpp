// How long the message loop goes without handling a message while Send Data's transfer runs: the
// longest time between two calls of a 1 ms timer is the longest the window could not paint or
// take input. Prints the median and the worst of the
// runs. Usage: keyloom_bench_message_loop [runs]

#include "ContentComponent.h"
#include "MappingTransfer.h"
#include "MidiRecorder.h"
#include "VirtualMidiBus.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace keyloom
{

namespace
{
    using Clock = std::chrono::steady_clock;

    double milliseconds (Clock::duration span) { return std::chrono::duration<double, std::milli> (span).count(); }

    // A timer due every millisecond: the longest time between two of its calls is the longest the
    // message loop handled nothing.
    struct Heartbeat : juce::Timer
    {
        Clock::time_point last = Clock::now();
        Clock::duration longestGap {};

        Heartbeat() { startTimer (1); }

        void timerCallback() override
        {
            const auto now = Clock::now();
            longestGap = std::max (longestGap, now - last);
            last = now;
        }
    };

    struct Run
    {
        double transferMs;
        double longestGapMs;
    };

    Run sendOnce (ContentComponent& view)
    {
        Heartbeat heartbeat;
        const auto start = Clock::now();
        view.getSendButton().triggerClick();

        while (! view.isSending())
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

        while (view.isSending())
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

        return { milliseconds (Clock::now() - start), milliseconds (heartbeat.longestGap) };
    }
} // namespace

} // namespace keyloom

int main (int argc, char** argv)
{
    using namespace keyloom;
    juce::ScopedJuceInitialiser_GUI juce;
    const auto runs = argc > 1 ? std::max (1, std::atoi (argv[1])) : 20;

    MidiRecorder recorder (VirtualMidiBus::getInstance(), "Keyloom message loop bench");
    auto model = OrbiqPlus::createDetached();
    model->setDeviceName (recorder.getPortName());
    ContentComponent view (*model);
    juce::String failure;
    view.prompts.tell = [&failure] (juce::MessageBoxIconType, const juce::String& title, const juce::String& message, std::function<void()> closed)
    {
        if (message != "Done!")
            failure = title + ": " + message;

        closed();
    };

    std::vector<Run> results;

    for (int i = 0; i < runs && failure.isEmpty(); ++i)
    {
        results.push_back (sendOnce (view));

        if (! recorder.waitForMessages ((size_t) transferMessageCount, 5000))
            failure = "the unit did not get the whole mapping";

        recorder.clear();
    }

    if (failure.isNotEmpty())
    {
        std::printf ("transfer failed: %s\n", failure.toRawUTF8());
        return 1;
    }

    std::vector<double> transfers, gaps;

    for (const auto& run : results)
    {
        transfers.push_back (run.transferMs);
        gaps.push_back (run.longestGapMs);
    }

    std::sort (transfers.begin(), transfers.end());
    std::sort (gaps.begin(), gaps.end());
    std::printf ("Send Data, %d runs: transfer median %.1f ms; longest message-loop gap median %.2f ms, worst %.2f ms\n",
                 runs,
                 transfers[transfers.size() / 2],
                 gaps[gaps.size() / 2],
                 gaps.back());
    return 0;
}
