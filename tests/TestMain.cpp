#include "OrbiqPlus.h"
#include "ProcessEnd.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX
#include <X11/Xlib.h>
#endif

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

#if JUCE_LINUX
    // A window of another program on the display can go while this one asks about it (the
    // XSETTINGS window of an xsettingsd a window test stops, say). JUCE ignores such an X error
    // only in a program made with its application class, and Xlib's own handler ends the process:
    // the tests ignore it as the program does.
    XSetErrorHandler ([] (Display*, XErrorEvent*)
                      { return 0; });
#endif
    keyloom::endProcess (keyloom::runTests());
}
