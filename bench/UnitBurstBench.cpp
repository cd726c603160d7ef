// A burst of messages from a simulated unit, as a user flicking a fader sends them: how long the
// editor's message loop is kept from other work (the longest gap between two calls of a 1 ms timer), how long until every message is handled, and whether the monitor of
// keyloom-cli prints them all. Usage: keyloom_bench_unit_burst [messages]

#include "ContentComponent.h"
#include "SimulatedUnit.h"
#include "UnitMonitor.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace keyloom
{

namespace
{
    using Clock = std::chrono::steady_clock;

    double msSince (Clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }

    // A 1 ms timer on the message thread; the longest gap between two of its calls is the longest
    // time the loop was kept from other work.
    struct LoopProbe : private juce::Timer
    {
        LoopProbe() { startTimer (1); }
        ~LoopProbe() override { stopTimer(); }

        void timerCallback() override
        {
            const auto now = Clock::now();
            longestGapMs = std::max (longestGapMs, std::chrono::duration<double, std::milli> (now - last).count());
            last = now;
        }

        Clock::time_point last = Clock::now();
        double longestGapMs = 0;
    };

    void burst (SimulatedUnit& unit, int count)
    {
        // Knob 65 turning, the busiest control a hand can move.
        for (int i = 0; i < count; ++i)
            unit.operate (65, i % 2 == 0 ? Gesture::turnClockwise : Gesture::turnCounterClockwise);
    }

    void editorBurst (int count, bool learning)
    {
        auto model = OrbiqPlus::createDetached();
        SimulatedUnit unit (UnitModel::vantor);
        model->setDeviceName (unit.getPortName());
        ContentComponent view (*model);

        if (! view.listenToUnit())
        {
            std::printf ("could not listen to %s\n", unit.getPortName().toRawUTF8());
            std::exit (1);
        }

        view.setLearning (learning);
        auto& follower = view.getUnitFollower();
        LoopProbe probe;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

        // The same loop with nothing arriving, for comparison: the timer's own jitter on this machine.
        probe.longestGapMs = 0;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        const auto idleGapMs = probe.longestGapMs;
        probe.longestGapMs = 0;

        // The unit sends from a thread of its own, as hardware would, while the loop runs here.
        const auto start = Clock::now();
        double sentMs = 0;
        std::thread sender ([&]
                            {
                            burst (unit, count);
                            sentMs = msSince (start); });

        while (follower.getHandled() + follower.getLost() < count && msSince (start) < 60000)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

        const auto handledMs = msSince (start);
        sender.join();

        std::printf ("editor%s: %d messages sent in %.1f ms, all handled after %.1f ms; handled %d, lost %d; longest message-loop stall %.2f ms (idle %.2f ms)\n",
                     learning ? " in learn" : "",
                     count,
                     sentMs,
                     handledMs,
                     follower.getHandled(),
                     follower.getLost(),
                     probe.longestGapMs,
                     idleGapMs);
    }

    void monitorBurst (int count)
    {
        auto model = OrbiqPlus::createDetached();
        SimulatedUnit unit (UnitModel::vantor);
        std::ostringstream out;
        UnitMonitor monitor (*model, out);

        if (! monitor.open (unit.getPortName()))
        {
            std::printf ("could not open %s\n", unit.getPortName().toRawUTF8());
            std::exit (1);
        }

        const auto start = Clock::now();
        burst (unit, count);
        const auto sentMs = msSince (start);

        // The verb's own loop: print what has come, else sleep 2 ms.
        while (monitor.getPrinted() + monitor.getLost() < count && msSince (start) < 60000)
            if (monitor.printArrived() == 0)
                juce::Thread::sleep (2);

        const auto text = out.str();
        const auto lines = std::count (text.begin(), text.end(), '\n');
        std::printf ("monitor: %d messages sent in %.1f ms, all printed after %.1f ms; printed %d lines, lost %d\n",
                     count,
                     sentMs,
                     msSince (start),
                     (int) lines,
                     monitor.getLost());
    }
} // namespace

} // namespace keyloom

int main (int argc, char** argv)
{
    using namespace keyloom;
    juce::ScopedJuceInitialiser_GUI juce;
    const auto count = argc > 1 ? std::max (1, std::atoi (argv[1])) : 10000;

    editorBurst (count, false);
    editorBurst (count, true);
    monitorBurst (count);
    return 0;
}
