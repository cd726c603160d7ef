#include "MainApp.h"

START_JUCE_APPLICATION (keyloom::MainApp)
