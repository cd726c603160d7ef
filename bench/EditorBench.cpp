// Times the main view as a user drives it: a click on a surface control until the four message
// boxes show its message, and a change of mode until the view is in line with it. Prints medians.
// Usage: keyloom_bench_editor [repetitions]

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

    template <typename Operation>
    double medianMilliseconds (int repetitions, Operation&& operation)
    {
        std::vector<double> times;

        for (int i = 0; i < repetitions; ++i)
        {
            auto start = Clock::now();
            operation (i);
            times.push_back (std::chrono::duration<double, std::milli> (Clock::now() - start).count());
        }

        std::sort (times.begin(), times.end());
        return times[times.size() / 2];
    }

    std::vector<MappableButton*> surfaceButtons (ContentComponent& view)
    {
        std::vector<MappableButton*> buttons;

        for (auto* section : { static_cast<juce::Component*> (&view.getMixerSection()), static_cast<juce::Component*> (&view.getControlSection()) })
            for (auto* child : section->getChildren())
                if (auto* button = dynamic_cast<MappableButton*> (child); button != nullptr && button->getControlId() != 49)
                    buttons.push_back (button);

        return buttons;
    }
} // namespace

} // namespace keyloom

int main (int argc, char** argv)
{
    using namespace keyloom;
    juce::ScopedJuceInitialiser_GUI juce;
    auto repetitions = argc > 1 ? std::max (1, std::atoi (argv[1])) : 400;

    auto model = OrbiqPlus::createDetached();
    ContentComponent view (*model);
    auto buttons = surfaceButtons (view);

    // The user-defined Mcp mode fills every box, the rotation box included for knobs.
    view.getModeBox().setSelectedItemIndex (3, juce::sendNotificationSync);
    view.getProtocolBox().setSelectedItemIndex (0, juce::sendNotificationSync);

    // The listener call is what a click delivers once the message loop hands it over.
    auto click = medianMilliseconds (repetitions, [&] (int i)
                                     { view.buttonClicked (buttons[(size_t) i % buttons.size()]); });

    const int modeItems[] = { 0, 1, 2, 3 };
    auto modeChange = medianMilliseconds (repetitions, [&] (int i)
                                          { view.getModeBox().setSelectedItemIndex (modeItems[i % 4], juce::sendNotificationSync); });

    std::printf ("repetitions: %d, %zu surface controls, a control selected throughout\n", repetitions, buttons.size());
    std::printf ("click on a control until the boxes show it: median %.3f ms\n", click);
    std::printf ("mode change until stabilize_controls returns: median %.3f ms\n", modeChange);
    return 0;
}
