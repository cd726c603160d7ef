#pragma once

#include "ReceivedMapping.h"
#include <juce_audio_basics/juce_audio_basics.h>

namespace keyloom
{
/** What a protocol handler may do to the unit that runs it. Called on the unit's delivery
    thread only. */
class UnitContext
{
public:
    virtual ~UnitContext() = default;

    /** A transfer arrived whole: it becomes the unit's last complete mapping. */
    virtual void mappingReceived (const ReceivedMapping& mapping) = 0;

    /** Something was refused; reason is short and names what was wrong. */
    virtual void rejected (const juce::String& reason) = 0;

    /** The command to enter firmware-upgrade mode arrived, for the given product number. */
    virtual void upgradeModeRequested (int product) = 0;

    /** Sends the Note On 9F note velocity to the program, after delayMs. */
    virtual void answer (int note, int velocity, int delayMs) = 0;

    /** Firmware-upgrade mode: the image so far is erased, or one more block is written. */
    virtual void imageErased() = 0;
    virtual void blockWritten (const juce::uint8* bytes, int size) = 0;

    /** Firmware-upgrade mode: leave it after afterMs and return to normal operation. */
    virtual void leaveUpgradeMode (int afterMs) = 0;

    /** The unit's ports disappear for good, as when its cable is pulled. */
    virtual void removePorts() = 0;
};

/** The unit's behaviour in one operating state. A unit holds one handler at a time and feeds it
    every message the program sends, one by one, on the unit's delivery thread. */
class UnitProtocolHandler
{
public:
    virtual ~UnitProtocolHandler() = default;

    virtual void handle (const juce::MidiMessage& message, UnitContext& context) = 0;
};
} // namespace keyloom
