#pragma once

#include <juce_core/juce_core.h>

namespace keyloom
{

namespace terminal
{
    /** The arguments the program was started with, after its own name, whatever characters they
    hold (Windows hands main() only what the local code page can spell). */
    juce::StringArray commandLineArguments (int argc, char* argv[]);

    /** True when standard output goes to a terminal rather than to a file or a pipe, so that a line
    may be redrawn in place. */
    bool standardOutputIsTerminal();

    /** The width of the terminal standard output goes to, in columns; 80 when it goes elsewhere. */
    int standardOutputColumns();

    /** Waits up to timeoutMs for standard input and reads what has arrived into buffer. Returns the
    number of bytes read, 0 when nothing came in time, and -1 once the input has ended or cannot
    be read. */
    int readStandardInput (char* buffer, int size, int timeoutMs);
} // namespace terminal

} // namespace keyloom
