// Feeds arbitrary MIDI message streams to the upgrader's reply handler and to the simulated unit's
// decoders of both operating states, and checks after every message what they must never do.
//
// Input: the first byte picks the faults the upgrade decoder shows; then messages, each a length
// byte (1..64 after folding) and that many bytes, the last one cut short by the input's end.

#include "FlashEngine.h"
#include "MappingReceiver.h"
#include "MidiPorts.h"
#include "RealTimeClock.h"
#include "UpgradeReceiver.h"
#include "VirtualMidiBus.h"

#include <cstdio>
#include <cstdlib>

namespace keyloom
{

namespace
{
    void check (bool holds, const char* what)
    {
        if (! holds)
        {
            std::fprintf (stderr, "Broken: %s\n", what);
            std::abort();
        }
    }

    // Stands in for the unit around a decoder. One instance serves each operating state, and a
    // callback that belongs to the other state's decoder fails the run, as do arguments out of
    // range.
    class CheckingContext final : public UnitContext
    {
    public:
        explicit CheckingContext (bool inUpgradeMode)
            : upgradeMode (inUpgradeMode) {}

        void mappingReceived (const ReceivedMapping& mapping) override
        {
            check (! upgradeMode, "only the mapping decoder delivers mappings");
            check (mapping.protocol == 0 || mapping.protocol == 1, "a mapping's protocol is checked");
            check (mapping.mode >= 1 && mapping.mode <= 4, "a mapping's mode is checked");
        }

        void rejected (const juce::String& reason) override { check (reason.isNotEmpty(), "a refusal gives a reason"); }

        void upgradeModeRequested (int product) override
        {
            check (! upgradeMode, "only the mapping decoder takes the enter command");
            // Fourteen bits give 0 to 16383, as much as two MIDI data bytes can carry.
            check (product >= 0 && product < (1 << 14), "the product number has 14 bits");
        }

        void answer (int note, int velocity, int delayMs) override
        {
            check (upgradeMode, "only the upgrade decoder answers");
            check (note == 0x7f || note == 0x00 || note == 0x01 || note == 0x02, "an answer carries a command as its note");
            check (velocity == 0x01 || velocity == 0x7f, "an answer is ok or an error");
            check (delayMs >= 0, "answers are not sent into the past");
        }

        void imageErased() override
        {
            check (upgradeMode, "only the upgrade decoder erases");
            blocks = 0;
        }

        void blockWritten (const juce::uint8*, int size) override
        {
            check (upgradeMode && size == 512, "blocks are 512 bytes");
            ++blocks;
        }

        void leaveUpgradeMode (int) override { check (upgradeMode, "only the upgrade decoder resets"); }
        void removePorts() override {}

    private:
        const bool upgradeMode;
        int blocks = 0;
    };

    // Turns the first input byte into at most one fault. Bit 7 switches it on, bits 0 and 1 give
    // the step, bits 2 to 7 modulo 5 the kind, and bits 5 and 6 the third field. For 0xa9 the step
    // is 1, the kind is 42 % 5 = 2 and the third field is 5 & 3 = 1; 0x29 gives no fault.
    std::vector<UpgradeFault> faultsOf (std::uint8_t selector)
    {
        using Fault = UpgradeFault;
        const auto step = (Fault::Step) (selector & 3);
        const auto kind = (Fault::Kind) ((selector >> 2) % 5);

        if ((selector & 0x80) == 0)
            return {};

        return { { step, kind, (selector >> 5) & 3, 10 } };
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // The bus, ports and clock are built once and shared by all inputs, while the engine, decoders
    // and contexts below start anew, so no decoder state passes from one input to the next.
    static VirtualMidiBus bus;
    static MidiPorts ports { { &bus } };
    static RealTimeClock clock;
    static const UpgradeEnvironment environment { ports, clock, false };

    // The first byte is read below, so an empty input has to leave here.
    if (size == 0)
        return 0;

    FlashEngine engine (environment);
    MappingReceiver mappingDecoder;
    UpgradeReceiver upgradeDecoder (faultsOf (data[0]));
    CheckingContext normal (false), upgrade (true);

    for (std::size_t at = 1; at < size;)
    {
        // The length byte itself is taken off what remains. With size 10 and a length byte of 5 at
        // index 7, the message asks for 6 bytes but gets 10 - 7 - 1 = 2. The loop condition keeps
        // at below size, so the unsigned subtraction cannot wrap.
        const auto length = std::min<std::size_t> ((std::size_t) (data[at] % 64) + 1, size - at - 1);
        ++at;

        // Reached only when the length byte was the input's last; it keeps an empty message from
        // being built.
        if (length == 0)
            break;

        const juce::MidiMessage message (data + at, (int) length);
        at += length;

        // All three get the same message. The engine has no checking context here and no upgrade
        // is started on it, so to it each message is a reply nobody asked for.
        engine.handleMessage (message);
        mappingDecoder.handle (message, normal);
        upgradeDecoder.handle (message, upgrade);
    }

    return 0;
}

} // namespace keyloom
