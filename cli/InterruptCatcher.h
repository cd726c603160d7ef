#pragma once

// Catches Ctrl+C (SIGINT) for as long as it lives, so that a verb can end in order instead of
// being killed; the previous handling comes back when it is destroyed. One at a time.
class InterruptCatcher
{
public:
    InterruptCatcher();
    ~InterruptCatcher();

    // True once Ctrl+C has been pressed; safe to ask from any thread.
    static bool wasInterrupted();

private:
    using Handler = void (*) (int);
    Handler previous;

    InterruptCatcher (const InterruptCatcher&) = delete;
    InterruptCatcher& operator= (const InterruptCatcher&) = delete;
};
