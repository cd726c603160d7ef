#pragma once

#include <functional>
#include <juce_audio_basics/juce_audio_basics.h>

namespace keyloom
{
/** An open MIDI input. Its callback runs on the input's own thread, between start() and stop().
    Destroying it stops and closes the port; do that from another thread than the callback's. */
class MidiInputPort
{
public:
    using Callback = std::function<void (const juce::MidiMessage&)>;

    virtual ~MidiInputPort() = default;

    /** The port's name when it was opened. */
    virtual juce::String getName() const = 0;

    virtual void start() = 0;

    /** Once this returns, the callback is not running and will not run again until start(). Called
        from the callback itself, it returns at once and later messages are not delivered. */
    virtual void stop() = 0;
};
} // namespace keyloom
