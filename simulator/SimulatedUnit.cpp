#include "SimulatedUnit.h"
#include "MappingReceiver.h"
#include <map>
#include <set>

namespace keyloom
{
namespace
{
    /** The name ordinals held by live units, per bus and model, so that a unit whose ports are
        renamed for a while does not lose its ordinal to a newer unit. */
    class PortOrdinals
    {
    public:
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
    const auto name = unitPortName (model, OperatingState::normal, ordinal);
    toProgram = bus.createInput (name);
    fromProgram = bus.createOutput (name, [this] (const MidiBatch& batch)
                                    { receive (batch); });
}

SimulatedUnit::~SimulatedUnit()
{
    // Unlist the ports before the ordinal is free again, so no newer unit can show the same name.
    fromProgram.reset();
    toProgram.reset();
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
    return fromProgram->getName();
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
        handler->handle (message, *this);

        {
            const std::lock_guard<std::mutex> guard (lock);
            ++messageCount;
        }

        changed.notify_all();
    }
}

void SimulatedUnit::mappingReceived (const ReceivedMapping& mapping)
{
    {
        const std::lock_guard<std::mutex> guard (lock);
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

        if (rejections.size() > keptRejections)
            rejections.removeRange (0, rejections.size() - keptRejections);
    }

    report (" refused: " + reason);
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
        current = reporter;
    }

    if (current)
        current (unitPortName (model, OperatingState::normal, ordinal) + text);
}
} // namespace keyloom
