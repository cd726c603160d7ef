// Times building the default maps and resetting one map, and prints the medians; then measures
// the heap that a full history of steps of each kind holds.
// Usage: keyloom_bench_model [repetitions]

#include "MappingFile.h"
#include "OrbiqPlus.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <vector>

namespace keyloom
{

namespace
{
    using Clock = std::chrono::steady_clock;

    // The operation returns what it built, so that releasing it falls outside the timed span.
    template <typename Operation>
    double medianMicroseconds (int repetitions, Operation&& operation)
    {
        std::vector<double> times;
        times.reserve ((size_t) repetitions);

        for (int i = 0; i < repetitions; ++i)
        {
            auto start = Clock::now();
            auto built = operation();
            auto stop = Clock::now();
            times.push_back (std::chrono::duration<double, std::micro> (stop - start).count());
        }

        std::sort (times.begin(), times.end());
        return times[times.size() / 2];
    }

    size_t heapInUse() { return mallinfo2().uordblks; }

    // The heap a model's history holds once it is full of steps that the function takes.
    double historyKiB (const std::function<void (OrbiqPlus&, int step)>& takeStep)
    {
        auto model = OrbiqPlus::createDetached();
        model->setCurrentMode (ControlMode::UserMcp);

        // A first step allocates what every later one shares.
        takeStep (*model, 0);
        const auto withOneStep = heapInUse();

        for (int step = 1; step <= OrbiqPlus::historySteps; ++step)
            takeStep (*model, step);

        return ((double) heapInUse() - (double) withOneStep) / 1024.0;
    }
} // namespace

} // namespace keyloom

int main (int argc, char** argv)
{
    using namespace keyloom;
    auto repetitions = argc > 1 ? std::max (1, std::atoi (argv[1])) : 500;

    // Test models write their settings only where KEYLOOM_SETTINGS_FILE points, never into the
    // machine-wide folder. Creating one builds the five default maps; the settings object it sets
    // up touches no file until the model is destroyed.
    auto create = medianMicroseconds (repetitions, []
                                      { return OrbiqPlus::createDetached(); });

    auto model = OrbiqPlus::createDetached();

    auto buildFive = medianMicroseconds (repetitions, [&]
                                         {
        std::vector<juce::ValueTree> maps;

        for (int mode = 0; mode < controlModeCount; ++mode)
            maps.push_back (model->buildMap (static_cast<ControlMode> (mode)));

        return maps; });

    auto map = model->getCurrentMap();
    auto reset = medianMicroseconds (repetitions, [&]
                                     {
        model->resetMap (map);
        return map; });

    std::printf ("repetitions: %d\n", repetitions);
    std::printf ("create a model (builds the five default maps): median %.1f us\n", create);
    std::printf ("buildMap of the five modes:                    median %.1f us\n", buildFive);
    std::printf ("resetMap of the Mackie map:                    median %.1f us\n", reset);

    const auto otherMap = [] (ControlMode mode, int value)
    {
        auto author = OrbiqPlus::createDetached();
        author->setCurrentMode (mode);
        author->setValue (author->getControl (9), value);
        return MappingFile::bytesOf (author->getCurrentMap());
    };
    const juce::MemoryBlock files[] = { otherMap (ControlMode::UserMcp, 1), otherMap (ControlMode::UserMcp, 2) };

    const auto editOneControl = [] (OrbiqPlus& m, int step)
    {
        const OrbiqPlus::ScopedStep scope (m, 65);
        m.setValue (m.getControl (65), step % 128);
        m.setVelo (m.getControl (65), step % 2 == 0 ? 64 : 127);
    };
    // Every control edited outside the history first: the largest reset there is.
    const auto resetEveryControl = [] (OrbiqPlus& m, int step)
    {
        for (int id = 1; id <= 89; ++id)
            m.setChannel (m.getControl (id), 1 + (id + step) % 16);

        m.resetMap (m.getCurrentMap());
    };
    const auto loadAMap = [&files] (OrbiqPlus& m, int step)
    { MappingFile::load (m, files[step % 2], "bench.keyloom"); };

    std::printf ("history of %d steps, heap held:\n", OrbiqPlus::historySteps);
    std::printf ("  edits of one knob (message and rotation): %.0f KiB\n", historyKiB (editOneControl));
    std::printf ("  resets of a map whose 89 controls all changed: %.0f KiB\n", historyKiB (resetEveryControl));
    std::printf ("  loads of a whole map: %.0f KiB\n", historyKiB (loadAMap));
    return 0;
}
