#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace keyloom
{
/** What a message from the program means to a unit, judged by its bytes alone. */
struct UnitMessage
{
    enum class Kind
    {
        attention, // EF 7F 7F: starts a mapping transfer, ends its records, precedes upgrade commands
        mappingHeader, // F0 1D 03 P1 P2 PR MD 7F F7, fields not yet checked
        enterUpgrade, // F0 1D 03 hi lo 00 7F 7F F7
        nibble, // 9F hi lo: one byte of a record or packet, nibbles not yet checked
        mappingEnd, // 9E 7F 7F
        other
    };

    Kind kind = Kind::other;

    /** mappingHeader and enterUpgrade: (P1 << 7) | P2. */
    int product = 0;

    /** mappingHeader only: PR and MD. */
    int protocol = 0;
    int mode = 0;

    /** nibble only: the two data bytes. */
    int high = 0;
    int low = 0;
};

UnitMessage classifyUnitMessage (const juce::MidiMessage& message);

/** The message's bytes in hex ("9F 10 00"), cut short after a few bytes, for rejection reasons. */
juce::String describeBytes (const juce::MidiMessage& message);
} // namespace keyloom
