/*
 * Silences ALSA's error messages by installing an empty handler, and tests for the sequencer by
 * opening it without blocking and closing it again.
 */
#include "../SystemMidi.h"

#include <alsa/asoundlib.h>

namespace keyloom
{
namespace
{
    void ignoreAlsaError (const char*, int, const char*, int, const char*, ...) {}
} // namespace

void quietSystemMidiDiagnostics()
{
    snd_lib_error_set_handler (ignoreAlsaError);
}

bool hasSystemSequencer()
{
    snd_seq_t* sequencer = nullptr;

    if (snd_seq_open (&sequencer, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0)
        return false;

    snd_seq_close (sequencer);
    return true;
}
} // namespace keyloom
