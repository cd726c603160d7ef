#pragma once

namespace keyloom
{
/** The ALSA library prints its own error lines on stderr, for example each time a port listing
    finds no sequencer. Called at start-up, before any MIDI device is listed, this keeps them off
    the terminal; the program reports what matters in its own words. */
void quietSystemMidiDiagnostics();

/** True when the system's MIDI sequencer can be opened. Without it the only MIDI ports are the
    program's own virtual ones. */
bool hasSystemSequencer();
} // namespace keyloom
