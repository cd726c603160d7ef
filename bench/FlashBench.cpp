// Flashes a 64 KiB image to a simulated Vantor and compares the wall time with the pacing floor
// (the 1 ms pauses the protocol prescribes, 265 per block, counted in the same run). Also reports
// the longest time the message loop went without running while a device worker flashes, seen by a
// 1 ms timer, and, for comparison, how long 2000 bare precise 1 ms waits take on this machine now.
// Usage: keyloom_bench_flash [runs]

#include "DeviceWorker.h"
#include "FlashEngine.h"
#include "MidiPorts.h"
#include "RealTimeClock.h"
#include "PreciseWait.h"
#include "SimulatedUnit.h"
#include "UpgradeMode.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace
{
using Clock = std::chrono::steady_clock;

constexpr int imageSize = 64 * 1024;

double millisecondsBetween (Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli> (to - from).count();
}

// Passes every wait on to the real clock and adds up the waits that were asked for.
class CountingClock final : public corvane::UpgradeClock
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
    corvane::RealTimeClock clock;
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
        keyloom::waitUntil (Clock::now() + std::chrono::milliseconds (1));

    return millisecondsBetween (start, Clock::now()) / waits;
}

struct NoProgress final : public corvane::FlashEngine::Listener
{
    void flashProgress (int, int) override {}
    void flashStatus (const juce::String&) override {}
};
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto runs = argc > 1 ? std::max (1, std::atoi (argv[1])) : 1;

    keyloom::VirtualMidiBus bus;
    keyloom::MidiPorts ports { { &bus } };
    CountingClock clock;
    const corvane::UpgradeEnvironment environment { ports, clock, true };

    juce::MemoryBlock image (imageSize);

    for (int i = 0; i < imageSize; ++i)
        image[i] = (char) (i * 31 + 7);

    std::printf ("flash of %d bytes (%d blocks), %d runs\n", imageSize, corvane::blockCount (imageSize), runs);

    for (int run = 0; run < runs; ++run)
    {
        keyloom::SimulatedUnit unit (keyloom::UnitModel::vantor, bus);
        unit.setPortSwitchDelay (20);

        if (! corvane::enterUpgradeMode (unit.getPortName(), corvane::vantorProduct, {}, environment))
        {
            std::printf ("the unit did not enter firmware-upgrade mode\n");
            return 1;
        }

        NoProgress progress;
        corvane::FlashEngine engine (environment);
        engine.openDevices (unit.getPortName());
        engine.loadFirmware (image);

        // The flash runs on a device worker, as in the wizard, while this thread runs the loop.
        keyloom::DeviceWorker worker;
        std::atomic<bool> finished { false };
        corvane::FlashOutcome result;
        double wallMs = 0;

        LoopWatch watch;
        clock.requestedMs = 0;
        watch.start();
        worker.start ([&] (const keyloom::DeviceWorker::StopRequest&)
                      {
                          const auto start = Clock::now();
                          result = engine.flash (corvane::vantorProduct, progress);
                          wallMs = millisecondsBetween (start, Clock::now());
                          finished = true; });

        while (! finished)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

        watch.stop();

        if (! result.wasOk() || unit.getReceivedImage() != image)
        {
            std::printf ("flash failed: %s\n", result.getErrorMessage().toRawUTF8());
            return 1;
        }

        const auto floorMs = (double) clock.requestedMs;
        std::printf ("  run %d: wall %.1f ms, pacing floor %.0f ms, ratio %.4f, longest loop gap %.2f ms; bare 1 ms waits now: ratio %.4f\n",
                     run + 1,
                     wallMs,
                     floorMs,
                     wallMs / floorMs,
                     watch.longestGapMs,
                     bareWaitRatio());
    }

    return 0;
}
