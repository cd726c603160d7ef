/*
 * Plays one hardware unit on a virtual MIDI bus. Batches from the program reach receive, which
 * feeds them one by one to the current handler; the handler calls back into the unit to store
 * mappings and image blocks, refuse messages, send answers or change mode. A mode change has two
 * halves: nextHandler replaces the handler once the current message is done, and a scheduled
 * switchPorts renames the ports. lock guards the recorded results and settings, portLock the two
 * port pointers, and handlerLock the handler while it works.
 */
#include "SimulatedUnit.h"
#include "MappingReceiver.h"
#include "UpgradeReceiver.h"
#include <juce_cryptography/juce_cryptography.h>
#include <map>
#include <set>

namespace keyloom
{
namespace
{
    // How long a port switch waits for answers already sent to reach the program.
    constexpr int answerFlushMs = 1000;

    /** The name ordinals held by live units, per bus and model, so that a unit whose ports are
        renamed for a while does not lose its ordinal to a newer unit. */
    class PortOrdinals
    {
    public:
        // Takes the lowest number from 1 up that is neither held by a live unit nor visible in a
        // port name on the bus. With 1 and 3 held and no port named for 2, the result is 2. Search
        // and insertion share one lock, so two units created at once cannot get the same number.
        static int acquire (VirtualMidiBus& bus, UnitModel model)
        {
            const std::lock_guard<std::mutex> guard (lock());
            auto& held = ordinals()[{ &bus, model }];
            const auto listed = listedNames (bus);

            for (int ordinal = 1;; ++ordinal)
            {
                if (held.count (ordinal) == 0 && ! listed.contains (unitPortName (model, OperatingState::normal, ordinal)))
                {
                    held.insert (ordinal);
                    return ordinal;
                }
            }
        }

        static void release (VirtualMidiBus& bus, UnitModel model, int ordinal)
        {
            const std::lock_guard<std::mutex> guard (lock());
            const auto found = ordinals().find ({ &bus, model });

            if (found == ordinals().end())
                return;

            // The key contains the address of the bus, so an emptied entry is removed instead of
            // outliving that bus.
            found->second.erase (ordinal);

            if (found->second.empty())
                ordinals().erase (found);
        }

    private:
        using Key = std::pair<const VirtualMidiBus*, UnitModel>;

        static juce::StringArray listedNames (VirtualMidiBus& bus)
        {
            juce::StringArray names;

            for (const auto& port : bus.getOutputs())
                names.add (port.name);

            for (const auto& port : bus.getInputs())
                names.add (port.name);

            return names;
        }

        static std::mutex& lock()
        {
            // A function-local static is built on first use, and the language makes that first use
            // thread-safe.
            static std::mutex instance;
            return instance;
        }

        static std::map<Key, std::set<int>>& ordinals()
        {
            static std::map<Key, std::set<int>> instance;
            return instance;
        }
    };
} // namespace

SimulatedUnit::SimulatedUnit (UnitModel modelToUse, VirtualMidiBus& busToUse)
    : model (modelToUse)
    , bus (busToUse)
    , ordinal (PortOrdinals::acquire (busToUse, modelToUse))
    , handler (std::make_unique<MappingReceiver>())
{
    // The ordinal and the handler must exist by now: the port name needs the one, and a message
    // arriving on the new port needs the other.
    switchPorts (OperatingState::normal);
}

SimulatedUnit::~SimulatedUnit()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        // schedule checks this flag under the same lock before it uses ownThread, so the flag has
        // to be set before that pointer is reset.
        closing = true;
    }

    // Actions still queued in a scheduler hold a weak reference to this token and do nothing once
    // it has expired.
    lifeToken.reset();
    ownThread.reset();

    // Unlist the ports before the ordinal is free again, so no newer unit can show the same name.
    switchPorts (std::nullopt);
    PortOrdinals::release (bus, model, ordinal);
}

UnitModel SimulatedUnit::getModel() const
{
    return model;
}

OperatingState SimulatedUnit::getOperatingState() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return state;
}

juce::String SimulatedUnit::getPortName() const
{
    const std::lock_guard<std::mutex> guard (portLock);
    // Empty while a port switch is under way or after the ports were removed.
    return fromProgram != nullptr ? fromProgram->getName() : juce::String();
}

bool SimulatedUnit::waitForState (OperatingState wanted, int timeoutMs) const
{
    std::unique_lock<std::mutex> guard (lock);
    // Removing the ports leaves state at its old value, so state alone would report a unit as
    // ready while it has no ports.
    return changed.wait_for (guard, std::chrono::milliseconds (timeoutMs), [&]
                             { return state == wanted && portsListed; });
}

void SimulatedUnit::setScheduler (Scheduler newScheduler)
{
    const std::lock_guard<std::mutex> guard (lock);
    scheduler = std::move (newScheduler);
}

void SimulatedUnit::setPortSwitchDelay (int delayMs)
{
    // Read when an upgrade command is accepted; a switch already scheduled keeps its delay.
    const std::lock_guard<std::mutex> guard (lock);
    portSwitchDelayMs = delayMs;
}

void SimulatedUnit::setUpgradeFaults (std::vector<UpgradeFault> faults)
{
    // Handed to the UpgradeReceiver made for the next accepted upgrade command; one already made
    // is not told of the change.
    const std::lock_guard<std::mutex> guard (lock);
    upgradeFaults = std::move (faults);
}

juce::MemoryBlock SimulatedUnit::getReceivedImage() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return receivedImage;
}

void SimulatedUnit::setRecording (bool shouldRecord)
{
    // This changes only the flag: bytes gathered so far stay, and a later recording appends to
    // them.
    const std::lock_guard<std::mutex> guard (lock);
    recording = shouldRecord;
}

juce::MemoryBlock SimulatedUnit::getReceivedBytes() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return receivedBytes;
}

bool SimulatedUnit::waitUntilIdle (int timeoutMs) const
{
    std::shared_ptr<VirtualMidiOutput> output;
    std::shared_ptr<VirtualMidiInput> input;

    {
        // The pointers are copied so that the waits run without portLock and the port objects
        // outlive a switch made meanwhile. Each of the two waits gets the full timeoutMs, so the
        // call can take up to twice that long; without ports it returns true at once.
        const std::lock_guard<std::mutex> guard (portLock);
        output = fromProgram;
        input = toProgram;
    }

    // Answers are queued while the unit handles a message, so the input is checked second.
    return (output == nullptr || output->waitUntilIdle (timeoutMs)) && (input == nullptr || input->waitUntilIdle (timeoutMs));
}

int SimulatedUnit::getMappingCount() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return mappingCount;
}

std::optional<ReceivedMapping> SimulatedUnit::getLastMapping() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return lastMapping;
}

std::optional<ReceivedMapping> SimulatedUnit::waitForMapping (int afterCount, int timeoutMs) const
{
    std::unique_lock<std::mutex> guard (lock);

    // A caller reads getMappingCount before sending and passes it here, so a mapping that arrives
    // before the wait begins still counts. If several have arrived, the latest is returned.
    if (! changed.wait_for (guard, std::chrono::milliseconds (timeoutMs), [&]
                            { return mappingCount > afterCount; }))
        return std::nullopt;

    return lastMapping;
}

juce::StringArray SimulatedUnit::getRejections() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return rejections;
}

int SimulatedUnit::getMessageCount() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return messageCount;
}

bool SimulatedUnit::waitForMessages (int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> guard (lock);
    return changed.wait_for (guard, std::chrono::milliseconds (timeoutMs), [&]
                             { return messageCount >= count; });
}

void SimulatedUnit::receive (const MidiBatch& batch)
{
    for (const auto& message : batch.messages)
    {
        {
            const std::lock_guard<std::mutex> handlerGuard (handlerLock);

            {
                const std::lock_guard<std::mutex> guard (lock);

                // Recorded ahead of the handler, so messages it goes on to refuse are included.
                if (recording)
                    receivedBytes.append (message.getRawData(), (size_t) message.getRawDataSize());
            }

            // lock is free during this call because the callbacks, such as mappingReceived and
            // rejected, take it themselves.
            handler->handle (message, *this);

            // A handler asks for its own replacement from inside handle. Swapping here, after it
            // has returned, keeps it from being destroyed while its code still runs; the next
            // message goes to the new one, even within the same batch.
            if (nextHandler != nullptr)
                handler = std::move (nextHandler);
        }

        {
            const std::lock_guard<std::mutex> guard (lock);
            // Counted after handling, so when waitForMessages returns, the effects of those
            // messages can already be read.
            ++messageCount;
        }

        changed.notify_all();
    }
}

void SimulatedUnit::mappingReceived (const ReceivedMapping& mapping)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        // The mapping and its count change under one lock, so waitForMapping cannot see a new
        // count with an old mapping.
        lastMapping = mapping;
        ++mappingCount;
    }

    changed.notify_all();
    report (" received a mapping:\n" + formatMappingTable (mapping));
}

void SimulatedUnit::rejected (const juce::String& reason)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        rejections.add (reason);

        // The oldest reasons go first; one entry over the limit removes the one at index 0.
        if (rejections.size() > keptRejections)
            rejections.removeRange (0, rejections.size() - keptRejections);
    }

    report (" refused: " + reason);
}

void SimulatedUnit::upgradeModeRequested (int product)
{
    // A Vantor, product 156, that gets a command for 161 records a refusal and keeps its handler
    // and ports.
    if (product != productIdOf (model))
    {
        rejected ("firmware-upgrade command for product " + juce::String (product) + " is not for this " + modelName (model) + " ("
                  + juce::String (productIdOf (model)) + ")");
        return;
    }

    int delayMs = 0;

    {
        const std::lock_guard<std::mutex> guard (lock);
        nextHandler = std::make_unique<UpgradeReceiver> (upgradeFaults);
        delayMs = portSwitchDelayMs;
    }

    report (" enters firmware-upgrade mode");
    // This runs while a message is being handled, and switchPorts waits for that same port to
    // become idle, so the switch is left to the scheduler. The ports vanish first and return under
    // the upgrade name after delayMs. With a delay of 0 the two steps depend on the scheduler
    // keeping their order.
    schedule (0, [this]
              { switchPorts (std::nullopt); });
    schedule (delayMs, [this]
              { switchPorts (OperatingState::firmwareUpgrade); });
}

void SimulatedUnit::answer (int note, int velocity, int delayMs)
{
    // Status 0x9f is a note-on on MIDI channel 16.
    const juce::MidiMessage message (0x9f, note, velocity);

    // Zero or a negative delay sends on the calling thread, before this method returns.
    if (delayMs <= 0)
        sendToProgram (message);
    else
        schedule (delayMs, [this, message]
                  { sendToProgram (message); });
}

std::vector<juce::MidiMessage> SimulatedUnit::operate (int controlId, Gesture gesture)
{
    std::optional<ReceivedMapping> mapping;

    {
        const std::lock_guard<std::mutex> guard (lock);
        mapping = lastMapping;
    }

    // Until a first mapping has arrived, the controls act on the factory Mackie mapping. The copy
    // taken above lets the sending run without lock.
    auto messages = messagesOfControl (mapping.has_value() ? *mapping : factoryMackieMapping(), controlId, gesture);

    for (const auto& message : messages)
        sendToProgram (message);

    // Returned even if the unit had no port to send them through.
    return messages;
}

juce::String SimulatedUnit::operateTyped (const juce::String& line)
{
    const auto name = unitPortName (model, OperatingState::normal, ordinal);
    const auto text = line.trim();

    // The digit test comes before the conversion because getIntValue would read "12a" as 12. It
    // also turns away "-3", and an empty line needs its own test because it contains no wrong
    // character.
    if (! text.containsOnly ("0123456789") || text.isEmpty() || unitSlotOf (text.getIntValue()) == 0)
        return line.trim().quoted() + " is not a control id: type one from 1 to 89 and Enter to press that control on " + name;

    const auto id = text.getIntValue();
    juce::StringArray sent;

    for (const auto& message : operate (id))
        sent.add (describeBytes (message));

    if (sent.isEmpty())
        return name + ": control " + juce::String (id) + " sends nothing in its mapping";

    return name + ": control " + juce::String (id) + " sent " + sent.joinIntoString (", ");
}

void SimulatedUnit::sendToProgram (const juce::MidiMessage& message)
{
    std::shared_ptr<VirtualMidiInput> input;

    {
        const std::lock_guard<std::mutex> guard (portLock);
        // The copy keeps the port alive while sending without portLock; during a switch the
        // pointer is null and the message is dropped.
        input = toProgram;
    }

    if (input != nullptr)
        input->send (message);
}

void SimulatedUnit::imageErased()
{
    const std::lock_guard<std::mutex> guard (lock);
    // Later blocks are appended in order of arrival, so the image is what was written since the
    // last erase: two blocks of 64 bytes make 128.
    receivedImage.reset();
}

void SimulatedUnit::blockWritten (const juce::uint8* bytes, int size)
{
    const std::lock_guard<std::mutex> guard (lock);
    receivedImage.append (bytes, (size_t) size);
}

void SimulatedUnit::leaveUpgradeMode (int afterMs)
{
    // receive installs this after the current message, while the ports can keep their upgrade name
    // until the switch scheduled below. State and port name therefore change later than the
    // handler.
    nextHandler = std::make_unique<MappingReceiver>();
    const auto image = getReceivedImage();

    // The digest lets whoever watches the unit compare the image with the file that was sent.
    report (" leaves firmware-upgrade mode holding " + juce::String ((juce::int64) image.getSize()) + " image bytes, SHA-256 "
            + juce::SHA256 (image).toHexString());
    schedule (afterMs, [this]
              { switchPorts (OperatingState::normal); });
}

void SimulatedUnit::removePorts()
{
    // Deferred for the same reason as in upgradeModeRequested: the port cannot become idle while
    // its own message is being handled.
    schedule (0, [this]
              { switchPorts (std::nullopt); });
}

void SimulatedUnit::schedule (int delayMs, std::function<void()> action)
{
    const std::lock_guard<std::mutex> guard (lock);

    if (closing)
        return;

    // The token is tested when the action runs, not when it is queued, because the action uses
    // this unit and may come due after its end.
    auto guarded = [alive = std::weak_ptr<int> (lifeToken), action = std::move (action)]
    {
        if (! alive.expired())
            action();
    };

    // The scheduler is called with lock held, so it must queue the action and not run it on the
    // spot: switchPorts takes the same lock.
    if (scheduler)
        scheduler (delayMs, std::move (guarded));
    else
        ownThread->schedule (delayMs, std::move (guarded));
}

void SimulatedUnit::switchPorts (std::optional<OperatingState> newState)
{
    std::shared_ptr<VirtualMidiInput> oldInput;
    std::shared_ptr<VirtualMidiOutput> oldOutput;

    {
        const std::lock_guard<std::mutex> guard (portLock);
        // Taking the pointers out first means sendToProgram and getPortName find no port from here
        // on, while the old ones are drained without portLock.
        oldInput = std::move (toProgram);
        oldOutput = std::move (fromProgram);
    }

    {
        const std::lock_guard<std::mutex> guard (lock);
        portsListed = false;
    }

    // What the unit has handled so far may have queued answers: they go out before the port goes.
    if (oldOutput != nullptr)
    {
        // The result is ignored: after at most answerFlushMs for each port, the switch goes ahead
        // even if something is still queued. The output is drained first because handling its
        // messages can queue answers on the input.
        oldOutput->waitUntilIdle (answerFlushMs);
        oldOutput->remove();
    }

    if (oldInput != nullptr)
    {
        oldInput->waitUntilIdle (answerFlushMs);
        oldInput->remove();
    }

    // State keeps its last value here, and nobody is notified because removing ports cannot fulfil
    // a wait in waitForState.
    if (! newState.has_value())
        return;

    const auto name = unitPortName (model, *newState, ordinal);
    auto input = std::shared_ptr<VirtualMidiInput> (bus.createInput (name));
    auto output = std::shared_ptr<VirtualMidiOutput> (bus.createOutput (name, [this] (const MidiBatch& batch)
                                                                        { receive (batch); }));

    {
        const std::lock_guard<std::mutex> guard (portLock);
        toProgram = std::move (input);
        fromProgram = std::move (output);
    }

    {
        const std::lock_guard<std::mutex> guard (lock);
        // Set after the new ports are stored, so a caller released by waitForState can read the
        // new port name and send at once.
        state = *newState;
        portsListed = true;
    }

    changed.notify_all();
}

void SimulatedUnit::setReporter (Reporter newReporter)
{
    const std::lock_guard<std::mutex> guard (lock);
    reporter = std::move (newReporter);
}

// Called outside the lock on the delivery thread, so a reporter may ask the unit anything. The
// unit is named as in normal operation: its ports may be renamed, or going, while it reports.
void SimulatedUnit::report (const juce::String& text) const
{
    Reporter current;

    {
        const std::lock_guard<std::mutex> guard (lock);
        // A copy lets setReporter replace the function while a call to the old one is still
        // running.
        current = reporter;
    }

    if (current)
        current (unitPortName (model, OperatingState::normal, ordinal) + text);
}
} // namespace keyloom
