// Flashes a 64 KiB image to a simulated Vantor from a device worker, as the wizard does, and
// compares the wall time with the pacing floor (the 1 ms pauses the protocol prescribes, 265 per
// block, counted in the same run). Each run flashes twice: once with the message loop unwatched,
// for the ratio, and once watched by a 1 ms timer, for the longest time the loop went without
// running. For comparison it reports how long 2000 bare precise 1 ms waits take right now.
// Where the input probe is available, two more flashes count the key presses and paints that
// reach a window while the flash runs: once with the loop free, and once with a loop that posts a
// marker before every pass, as the wizard's waits once did on the message thread.
// Usage: keyloom_bench_flash [runs]

#include "DeviceWorker.h"
#include "FlashEngine.h"
#include "InputProbe.h"
#include "MidiPorts.h"
#include "PreciseWait.h"
#include "RealTimeClock.h"
#include "SimulatedUnit.h"
#include "UpgradeMode.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace keyloom
{

namespace
{
    using Clock = std::chrono::steady_clock;

    constexpr int imageSize = 64 * 1024;

    double millisecondsBetween (Clock::time_point from, Clock::time_point to)
    {
        return std::chrono::duration<double, std::milli> (to - from).count();
    }

    // Passes every wait on to the real clock and adds up the waits that were asked for.
    class CountingClock final : public UpgradeClock
    {
    public:
        void wait (int ms) override
        {
            requestedMs += ms;
            clock.wait (ms);
        }

        bool waitUntil (const std::function<bool()>& done, int ms) override { return clock.waitUntil (done, ms); }

        juce::int64 requestedMs = 0;

    private:
        RealTimeClock clock;
    };

    // The longest gap between two callbacks of a 1 ms timer: how long the loop was held up at most.
    class LoopWatch final : private juce::Timer
    {
    public:
        void start()
        {
            longestGapMs = 0;
            last = Clock::now();
            startTimer (1);
        }

        void stop() { stopTimer(); }

        double longestGapMs = 0;

    private:
        void timerCallback() override
        {
            const auto now = Clock::now();
            longestGapMs = std::max (longestGapMs, millisecondsBetween (last, now));
            last = now;
        }

        Clock::time_point last;
    };

    // What the machine's load alone does to 1 ms waits, with no message loop and no MIDI.
    double bareWaitRatio()
    {
        constexpr int waits = 2000;
        const auto start = Clock::now();

        for (int i = 0; i < waits; ++i)
            waitUntil (Clock::now() + std::chrono::milliseconds (1));

        return millisecondsBetween (start, Clock::now()) / waits;
    }

    struct NoProgress final : public FlashEngine::Listener
    {
        void flashProgress (int, int) override {}
        void flashStatus (const juce::String&) override {}
    };

    struct FlashRun
    {
        bool ok = false;
        double wallMs = 0, floorMs = 0, longestGapMs = 0;
        InputProbe::Counts input;
    };

    // How this thread runs the message loop while the flash runs.
    enum class Loop
    {
        unwatched,
        watched, // a 1 ms timer measures the loop's gaps (its wake-ups cost the flash a little time)
        probed, // the input probe sends key presses and asks for paints
        probedPostingMarkers // the same, while the loop posts a marker and dispatches until it is back
    };

    // Passes of the message loop, each started by posting a marker and ended when it comes back, until
    // finished: the pattern that kept input and paints from a Windows loop.
    void dispatchPostingMarkers (const std::atomic<bool>& finished)
    {
        while (! finished)
        {
            auto back = std::make_shared<std::atomic<bool>> (false);
            juce::MessageManager::callAsync ([back]
                                             { *back = true; });

            while (! *back)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (0);
        }
    }

    // One flash on a device worker, as in the wizard, while this thread runs the message loop.
    FlashRun flashOnce (VirtualMidiBus& bus, const UpgradeEnvironment& environment, CountingClock& clock, const juce::MemoryBlock& image, Loop loop, InputProbe& probe)
    {
        SimulatedUnit unit (UnitModel::vantor, bus);
        unit.setPortSwitchDelay (20);

        if (! enterUpgradeMode (unit.getPortName(), vantorProduct, {}, environment))
        {
            std::printf ("the unit did not enter firmware-upgrade mode\n");
            return {};
        }

        NoProgress progress;
        FlashEngine engine (environment);
        engine.openDevices (unit.getPortName());
        engine.loadFirmware (image);

        DeviceWorker worker;
        std::atomic<bool> finished { false };
        FlashOutcome result;
        FlashRun run;

        LoopWatch watch;
        clock.requestedMs = 0;

        if (loop == Loop::watched)
            watch.start();

        if (loop == Loop::probed || loop == Loop::probedPostingMarkers)
            probe.startSending (10);

        worker.start ([&] (const DeviceWorker::StopRequest&)
                      {
                      const auto start = Clock::now();
                      result = engine.flash (vantorProduct, progress);
                      run.wallMs = millisecondsBetween (start, Clock::now());
                      finished = true; });

        if (loop == Loop::probedPostingMarkers)
            dispatchPostingMarkers (finished);
        else
            while (! finished)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

        watch.stop();
        run.input = probe.stopSending(); // before the loop drains what waited

        if (! result.wasOk() || unit.getReceivedImage() != image)
        {
            std::printf ("flash failed: %s\n", result.getErrorMessage().toRawUTF8());
            return {};
        }

        run.ok = true;
        run.floorMs = (double) clock.requestedMs;
        run.longestGapMs = watch.longestGapMs;
        return run;
    }
} // namespace

} // namespace keyloom

int main (int argc, char** argv)
{
    using namespace keyloom;
    juce::ScopedJuceInitialiser_GUI juce;
    const auto runs = argc > 1 ? std::max (1, std::atoi (argv[1])) : 1;

    VirtualMidiBus bus;
    MidiPorts ports { { &bus } };
    CountingClock clock;
    const UpgradeEnvironment environment { ports, clock, true };

    juce::MemoryBlock image (imageSize);

    for (int i = 0; i < imageSize; ++i)
        image[i] = (char) (i * 31 + 7);

    std::printf ("flash of %d bytes (%d blocks), %d runs, each unwatched then watched\n", imageSize, blockCount (imageSize), runs);
    InputProbe probe;

    for (int run = 0; run < runs; ++run)
    {
        const auto plain = flashOnce (bus, environment, clock, image, Loop::unwatched, probe);
        const auto watched = flashOnce (bus, environment, clock, image, Loop::watched, probe);

        if (! plain.ok || ! watched.ok)
            return 1;

        std::printf ("  run %d: wall %.1f ms, pacing floor %.0f ms, ratio %.4f; with the loop watched: ratio %.4f, longest loop gap %.2f ms; bare 1 ms waits now: ratio %.4f\n",
                     run + 1,
                     plain.wallMs,
                     plain.floorMs,
                     plain.wallMs / plain.floorMs,
                     watched.wallMs / watched.floorMs,
                     watched.longestGapMs,
                     bareWaitRatio());
    }

    if (! probe.isAvailable())
    {
        std::printf ("input during a flash: the input probe is not available on this system\n");
        return 0;
    }

    const auto printInput = [] (const char* loopName, const FlashRun& flash)
    {
        std::printf ("input during a flash, %s: %d of %d key presses and %d of %d paints reached the window\n",
                     loopName,
                     flash.input.keysReceived,
                     flash.input.keysSent,
                     flash.input.paintsReceived,
                     flash.input.paintsAsked);
    };

    const auto free = flashOnce (bus, environment, clock, image, Loop::probed, probe);
    const auto postingMarkers = flashOnce (bus, environment, clock, image, Loop::probedPostingMarkers, probe);

    if (! free.ok || ! postingMarkers.ok)
        return 1;

    printInput ("loop free", free);
    printInput ("loop posting a marker before every pass", postingMarkers);
    return 0;
}
