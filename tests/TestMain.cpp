#include "OrbiqPlus.h"
#include "ProcessEnd.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace keyloom
{
namespace
{
    // Components, value trees and the message loop need JUCE initialised; nothing here opens a
    // window.
    int runTests()
    {
        juce::ScopedJuceInitialiser_GUI juce;
        const auto result = RUN_ALL_TESTS();

        // The process-wide model that window tests create writes its settings through a JUCE
        // timer: it goes while JUCE is still there, as the program's own shutdown has it, not at
        // exit.
        OrbiqPlus::deleteInstance();
        return result;
    }
} // namespace
} // namespace keyloom

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    keyloom::endProcess (keyloom::runTests());
}
