#include "../CloseRequests.h"

// A close request on X names one window, and JUCE's message loop here has no window to lose.
void keepMessageWindowThroughCloseRequests() {}
