#pragma once

namespace keyloom
{

// Catches Ctrl+C for as long as it lives, so that a verb can end in order instead of being killed.
// The first press writes notice to standard output; later ones are ignored, so that an impatient
// second press cannot kill the verb half-way. Destroying it brings back the previous handling.
// One at a time.
class InterruptCatcher
{
public:
    explicit InterruptCatcher (const char* notice = "");
    ~InterruptCatcher();

    // True once Ctrl+C has been pressed; safe to ask from any thread.
    static bool wasInterrupted();

    // What the system's side calls for each press, in a signal handler or on a thread of its own.
    static void notePress();

private:
    InterruptCatcher (const InterruptCatcher&) = delete;
    InterruptCatcher& operator= (const InterruptCatcher&) = delete;
};

} // namespace keyloom
