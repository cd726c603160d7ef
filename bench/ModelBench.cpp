// Times building the default maps and resetting one map, and prints the medians.
// Usage: keyloom_bench_model [repetitions]

#include "OrbiqPlus.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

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
} // namespace

int main (int argc, char** argv)
{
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
    return 0;
}
