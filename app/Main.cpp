#include "MainApp.h"
#include "ProcessEnd.h"

// JUCE's usual start, except that the process ends through endProcess once JUCE has shut down.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wmissing-prototypes")
JUCE_CREATE_APPLICATION_DEFINE (keyloom::MainApp)

extern "C" JUCE_MAIN_FUNCTION
{
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    keyloom::endProcess (juce::JUCEApplicationBase::main (JUCE_MAIN_FUNCTION_ARGS));
}
JUCE_END_IGNORE_WARNINGS_GCC_LIKE
