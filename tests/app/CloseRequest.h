#pragma once

namespace keyloom
{

// Asks a top-level window on the current X display to close, as a window manager's close button
// does (a WM_DELETE_WINDOW message). Kept apart because Xlib's macros clash with JUCE's names.
bool sendCloseRequest (unsigned long window);

} // namespace keyloom
