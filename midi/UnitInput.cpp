#include "UnitInput.h"

namespace keyloom
{
UnitInput::UnitInput (std::function<void()> wakeUpToUse, MidiPorts& portsToUse)
    : ports (portsToUse)
    , wakeUp (std::move (wakeUpToUse))
{
}

UnitInput::~UnitInput()
{
    close();
}

bool UnitInput::open (const juce::String& portName)
{
    close();

    if (portName.isEmpty())
        return false;

    input = ports.openInput (portName, [this] (const juce::MidiMessage& message)
                             { arrived (message); });

    if (input == nullptr)
        return false;

    fifo.reset();
    lost = 0;
    input->start();
    return true;
}

void UnitInput::close()
{
    // Destroying the port stops it and waits for a running callback.
    input.reset();
}

juce::String UnitInput::getPortName() const
{
    return input != nullptr ? input->getName() : juce::String();
}

void UnitInput::arrived (const juce::MidiMessage& message)
{
    auto size = message.getRawDataSize();

    if (size > 3)
        return;

    {
        const auto scope = fifo.write (1);

        if (scope.blockSize1 + scope.blockSize2 == 0)
        {
            ++lost;
            return;
        }

        auto& slot = ring[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];
        std::copy (message.getRawData(), message.getRawData() + size, slot.bytes.begin());
        slot.size = size;
        slot.timeMs = juce::Time::getMillisecondCounterHiRes();
    }

    // The message is readable only once the write has ended: a reader woken before that would
    // miss it and, with no later wake-up, leave it waiting for the next message.
    if (wakeUp)
        wakeUp();
}

void UnitInput::read (std::vector<IncomingMessage>& into, int maxCount)
{
    const auto scope = fifo.read (juce::jmin (maxCount, fifo.getNumReady()));
    scope.forEach ([this, &into] (int index)
                   { into.push_back (ring[(size_t) index]); });
}
} // namespace keyloom
