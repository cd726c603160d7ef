/*
 * Sends one client message over a display connection opened for this call alone.
 */
#include "CloseRequest.h"

#include <X11/Xlib.h>

namespace keyloom
{

bool sendCloseRequest (unsigned long window)
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return false;

    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) XInternAtom (display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;

    // With an empty mask the event goes to the client that created the window; true means only
    // that it was encoded, not that the window closes.
    const auto sent = XSendEvent (display, window, False, NoEventMask, &event) != 0;
    XSync (display, False);
    XCloseDisplay (display);
    return sent;
}

} // namespace keyloom
