/*
 * A background thread with its own X connection rewrites a small property on the root window's
 * children until the destructor stops it. The constructor starts the thread, and the atomic flag
 * is all the two threads share while it runs.
 */
#include "EventQueueNudge.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>

namespace keyloom
{

namespace
{
    constexpr auto nudgeInterval = std::chrono::milliseconds (200);

    void nudgeTopLevelWindows (Display* display, Atom property)
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;

        if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
            return;

        // A window may go between the query and the change; the tests ignore its error (TestMain.cpp).
        const unsigned char value = 1;

        // Writing the same value again still raises a PropertyNotify event, and replacing keeps
        // the property at one byte.
        for (unsigned int i = 0; i < count; ++i)
            XChangeProperty (display, children[i], property, XA_CARDINAL, 8, PropModeReplace, &value, 1);

        XFree (children);
        // Xlib buffers requests; the round trip sends them now.
        XSync (display, False);
    }
} // namespace

EventQueueNudge::EventQueueNudge()
{
    thread = std::thread ([this]
                          {
                              auto* display = XOpenDisplay (nullptr);

                              // Without a display the thread simply ends, and the destructor can
                              // still join it.
                              if (display == nullptr)
                                  return;

                              const auto property = XInternAtom (display, "_KEYLOOM_TEST_NUDGE", False);

                              while (! stopping)
                              {
                                  nudgeTopLevelWindows (display, property);
                                  std::this_thread::sleep_for (nudgeInterval);
                              }

                              XCloseDisplay (display); });
}

EventQueueNudge::~EventQueueNudge()
{
    // The flag must be set before joining, or the loop would never end. The join may take one
    // nudge interval, 200 ms.
    stopping = true;
    thread.join();
}

} // namespace keyloom
