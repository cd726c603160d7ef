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

template <typename Operation>
double medianMicroseconds (int repetitions, Operation&& operation)
{
    std::vector<double> times;
    times.reserve ((size_t) repetitions);

    for (int i = 0; i < repetitions; ++i)
    {
        auto start = Clock::now();
        operation();
        times.push_back (std::chrono::duration<double, std::micro> (Clock::now() - start).count());
    }

    std::sort (times.begin(), times.end());
    return times[times.size() / 2];
}
} // namespace

int main (int argc, char** argv)
{
    auto repetitions = argc > 1 ? std::max (1, std::atoi (argv[1])) : 500;

    // A test model: its settings are written only where KEYLOOM_SETTINGS_FILE points, never into
    // the machine-wide folder.
    auto model = OrbiqPlus::createForTesting();

    // Creating a model builds the five default maps (the settings object it sets up touches no
    // file). The models are kept so that their destruction, which writes settings, is not timed.
    std::vector<std::unique_ptr<OrbiqPlus>> created;
    created.reserve ((size_t) repetitions);
    auto create = medianMicroseconds (repetitions, [&]
                                      { created.push_back (OrbiqPlus::createForTesting()); });
    created.clear();

    auto buildFive = medianMicroseconds (repetitions, [&]
                                         {
        for (int mode = 0; mode < controlModeCount; ++mode)
            model->buildMap (static_cast<ControlMode> (mode)); });

    auto map = model->getCurrentMap();
    auto reset = medianMicroseconds (repetitions, [&]
                                     { model->resetMap (map); });

    std::printf ("repetitions: %d\n", repetitions);
    std::printf ("create model (five default maps): median %.1f us\n", create);
    std::printf ("buildMap of the five modes:       median %.1f us\n", buildFive);
    std::printf ("resetMap (Mackie):                median %.1f us\n", reset);
    return 0;
}
