// Times painting the whole main view, pictures, surface controls and boxes, as the window does at
// a scale: 1 (the compiled pictures), 1.5 and 2 (pictures the artwork draws for that scale). The
// first paint at a scale includes drawing its pictures; later ones reuse them. Prints medians.
// Usage: keyloom_bench_paint [repetitions]

#include "ContentComponent.h"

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

    double millisecondsToPaint (ContentComponent& view, float scale)
    {
        const auto start = Clock::now();
        const auto image = view.createComponentSnapshot (view.getLocalBounds(), true, scale);
        juce::ignoreUnused (image);
        return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }
} // namespace

} // namespace keyloom

int main (int argc, char** argv)
{
    using namespace keyloom;
    juce::ScopedJuceInitialiser_GUI juce;
    const auto repetitions = argc > 1 ? std::max (1, std::atoi (argv[1])) : 50;

    auto model = OrbiqPlus::createDetached();
    ContentComponent view (*model);

    std::printf ("repetitions: %d, the master layout, %d x %d view pixels\n", repetitions, view.getWidth(), view.getHeight());

    for (const auto scale : { 1.0f, 1.5f, 2.0f })
    {
        const auto first = millisecondsToPaint (view, scale);
        std::vector<double> times;

        for (int i = 0; i < repetitions; ++i)
            times.push_back (millisecondsToPaint (view, scale));

        std::sort (times.begin(), times.end());
        std::printf ("scale %.1f: first paint %.2f ms, then median %.2f ms\n", (double) scale, first, times[times.size() / 2]);
    }

    return 0;
}
