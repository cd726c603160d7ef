#include "../SystemMidi.h"

namespace keyloom
{
// Windows has no ALSA to quieten, and its MIDI service is always there.
void quietSystemMidiDiagnostics() {}

bool hasSystemSequencer() { return true; }
} // namespace keyloom
