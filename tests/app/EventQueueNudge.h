#pragma once

#include <atomic>
#include <thread>

namespace keyloom
{

// Xlib reads every event waiting on the connection whenever a program makes a round trip to the
// X server, and JUCE 7.0.5 looks at Xlib's queue only when the connection becomes readable. A
// click or key that arrives while the program is busy (repainting, say) then waits in the queue
// until some later event arrives: seen as a key acted on seconds late, twice with the next one. While
// an object of this class lives, every top-level window on the display gets a property change
// several times a second, so that whatever waits is read.
class EventQueueNudge
{
public:
    EventQueueNudge();
    ~EventQueueNudge();

private:
    std::atomic<bool> stopping { false };
    std::thread thread;
};

} // namespace keyloom
