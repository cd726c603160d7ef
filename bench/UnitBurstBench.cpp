// A burst of messages from a simulated unit, as a user flicking a fader sends them: how long the
// editor's message loop is kept from other work (the longest gap between two turns of a probe that
// re-posts itself), how long until every message is handled, and whether the monitor of
// keyloom-cli prints them all. Usage: keyloom_bench_unit_burst [messages]

#include "ContentComponent.h"
#include "SimulatedUnit.h"
#include "UnitMonitor.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace
{
using Clock = std::chrono::steady_clock;

double msSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

// Posts itself again each time it runs; the gaps between its runs are the loop's stalls.
struct LoopProbe
{
    void post()
    {
        juce::MessageManager::callAsync ([this]
                                         {
                                             const auto now = Clock::now();
                                             longestGapMs = std::max (longestGapMs, std::chrono::duration<double, std::milli> (now - last).count());
                                             last = now;

                                             if (running)
                                                 post(); });
    }

    Clock::time_point last = Clock::now();
    double longestGapMs = 0;
    bool running = true;
};

void burst (keyloom::SimulatedUnit& unit, int count)
{
    // Knob 65 turning, the busiest control a hand can move.
    for (int i = 0; i < count; ++i)
        unit.operate (65, i % 2 == 0 ? keyloom::Gesture::turnClockwise : keyloom::Gesture::turnCounterClockwise);
}

void editorBurst (int count, bool learning)
{
    auto model = OrbiqPlus::createDetached();
    keyloom::SimulatedUnit unit (keyloom::UnitModel::vantor);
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
    probe.post();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    probe.longestGapMs = 0;

    const auto start = Clock::now();
    burst (unit, count);
    const auto sentMs = msSince (start);

    while (follower.getHandled() + follower.getLost() < count && msSince (start) < 60000)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

    const auto handledMs = msSince (start);
    probe.running = false;
    juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    std::printf ("editor%s: %d messages sent in %.1f ms, all handled after %.1f ms; handled %d, lost %d; longest message-loop stall %.2f ms\n",
                 learning ? " in learn" : "",
                 count,
                 sentMs,
                 handledMs,
                 follower.getHandled(),
                 follower.getLost(),
                 probe.longestGapMs);
}

void monitorBurst (int count)
{
    auto model = OrbiqPlus::createDetached();
    keyloom::SimulatedUnit unit (keyloom::UnitModel::vantor);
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

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto count = argc > 1 ? std::max (1, std::atoi (argv[1])) : 10000;

    editorBurst (count, false);
    editorBurst (count, true);
    monitorBurst (count);
    return 0;
}
