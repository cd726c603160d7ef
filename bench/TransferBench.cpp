// Times whole mapping transfers to a virtual port against the pacing floor (the sum of the waits
// the transfer must make) and prints the median ratio.
// Usage: keyloom_bench_transfer [runs]

#include "MidiPorts.h"
#include "MidiRecorder.h"
#include "TransferSender.h"
#include "VirtualMidiBus.h"

#include <juce_events/juce_events.h>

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

    // Takes its own copy, so sorting leaves the caller's times in run order. For an even count it
    // picks the upper of the two middle values: 20 runs give index 10, the 11th smallest. The
    // vector must not be empty.
    double median (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        return values[values.size() / 2];
    }

    double millisecondsSince (Clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }

    struct Timings
    {
        std::vector<double> whole; // OrbiqPlus::sendMapping: port lookup, open, plan, playback, close
        std::vector<double> playback; // playTransferPlan on an open port
        std::vector<double> sendsOnly; // the same with every wait removed: what the hand-overs cost
    };

    // Prints the median in milliseconds, then median, least and most divided by the floor. With a
    // floor of 200 ms, a median of 210 ms shows as ratio 1.0500, so 5 % went on top of the
    // prescribed waits.
    void report (const char* label, const std::vector<double>& times, double floorMs)
    {
        const auto m = median (times);
        const auto [least, most] = std::minmax_element (times.begin(), times.end());
        std::printf ("  %-9s median %8.2f ms  ratio %.4f  (min %.4f, max %.4f)\n", label, m, m / floorMs, *least / floorMs, *most / floorMs);
    }

    void benchmark (ControlMode mode, int runs)
    {
        MidiRecorder recorder (VirtualMidiBus::getInstance(), "Keyloom transfer bench");
        auto model = OrbiqPlus::createDetached();
        // The plan below is built from the model, so the mode has to be in place before it.
        model->setCurrentMode (mode);
        model->refreshProtocol();
        model->setDeviceName (recorder.getPortName());

        const auto plan = buildTransferPlan (*model);
        // A copy, because the playback timing and the floor still need the plan with its waits.
        auto planWithoutWaits = plan;

        for (auto& batch : planWithoutWaits.batches)
            batch.waitAfter = std::chrono::milliseconds (0);
        const auto floorMs = (double) totalWait (plan).count();
        const auto messages = (size_t) transferMessageCount;
        Timings timings;
        const std::atomic<bool> neverStopped { false };

        for (int i = 0; i < runs; ++i)
        {
            auto start = Clock::now();
            // The time is taken as soon as the call returns; waiting for the recorder comes after
            // and is not counted.
            auto result = model->sendMapping();
            timings.whole.push_back (millisecondsSince (start));

            if (result.failed() || ! recorder.waitForMessages (messages, 5000))
            {
                std::printf ("transfer failed: %s\n", result.getErrorMessage().toRawUTF8());
                std::exit (1);
            }

            // Messages left here would count towards the next wait, which could then end before
            // its own transfer has arrived.
            recorder.clear();

            // Opened before the clock restarts, so that lookup and opening count in the first
            // timing only.
            auto port = MidiPorts::getInstance().openOutput (recorder.getPortName());
            start = Clock::now();
            playTransferPlan (plan, *port, neverStopped);
            timings.playback.push_back (millisecondsSince (start));
            recorder.waitForMessages (messages, 5000);
            recorder.clear();

            start = Clock::now();
            playTransferPlan (planWithoutWaits, *port, neverStopped);
            timings.sendsOnly.push_back (millisecondsSince (start));
            recorder.waitForMessages (messages, 5000);
            recorder.clear();
        }

        std::printf ("%s: %d runs, %zu batches, pacing floor %.0f ms\n", toText (mode).toRawUTF8(), runs, plan.batches.size(), floorMs);
        report ("send", timings.whole, floorMs);
        report ("playback", timings.playback, floorMs);
        // No ratio here, since this plan has no waits to compare with.
        std::printf ("  sends without waits: median %.2f ms\n", median (timings.sendsOnly));
    }
} // namespace

} // namespace keyloom

int main (int argc, char** argv)
{
    using namespace keyloom;
    juce::ScopedJuceInitialiser_GUI juce;
    // Text that is not a number reads as 0 and is raised to 1, so each median has at least one
    // time.
    auto runs = argc > 1 ? std::max (1, std::atoi (argv[1])) : 20;

    benchmark (ControlMode::Mackie, runs);
    benchmark (ControlMode::UserHui, runs);
    return 0;
}
