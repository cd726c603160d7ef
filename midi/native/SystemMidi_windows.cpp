#include "../SystemMidi.h"

namespace keyloom
{
// Windows has no ALSA to quieten, and its MIDI service is always there.
void silenceAlsaErrors() {}

bool hasSystemSequencer() { return true; }
} // namespace keyloom
