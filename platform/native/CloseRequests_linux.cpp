#include "../CloseRequests.h"

namespace keyloom
{

// A close request on X names one window, and JUCE's message loop here has no window to lose.
void keepMessageWindowThroughCloseRequests() {}

} // namespace keyloom
