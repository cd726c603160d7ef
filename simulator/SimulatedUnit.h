#pragma once

#include "UnitModel.h"
#include "UnitProtocolHandler.h"
#include "VirtualMidiBus.h"
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

namespace keyloom
{
/** A Vantor or Surel on virtual ports, playing the controller's side. It lists an output port
    (the program sends to it) and an input port (the program listens to it) under one name,
    "Orbiq <model>", with " 2", " 3" ... added while another unit of that model or another port
    holds the plain name.

    Messages are decoded on the output port's delivery thread by the handler of the operating
    state; everything public may be called from any thread. */
class SimulatedUnit final : private UnitContext
{
public:
    /** Only the latest reasons are kept, so a flood of garbage cannot grow the list for ever. */
    static constexpr int keptRejections = 1000;

    /** Lists the unit's ports on the bus until the unit is destroyed. */
    explicit SimulatedUnit (UnitModel model, VirtualMidiBus& bus = VirtualMidiBus::getInstance());
    ~SimulatedUnit() override;

    UnitModel getModel() const;
    OperatingState getOperatingState() const;

    /** The current name of both ports. */
    juce::String getPortName() const;

    /** The number of complete mappings received so far. */
    int getMappingCount() const;

    /** The last complete mapping, if any arrived. */
    std::optional<ReceivedMapping> getLastMapping() const;

    /** Waits until more than afterCount complete mappings have arrived and returns the last one;
        nothing on time-out. Read getMappingCount() before sending, then wait with that count, so
        a transfer that completes before the wait begins is not missed. */
    std::optional<ReceivedMapping> waitForMapping (int afterCount, int timeoutMs) const;

    /** Short reasons for what the unit refused, oldest first. */
    juce::StringArray getRejections() const;

    /** Receives a readable account of each complete mapping (its table) and of each refusal,
        beginning with the unit's port name in normal operation. */
    using Reporter = std::function<void (const juce::String& report)>;

    /** Sets where the unit tells what it received, called on the delivery thread; empty to stop. */
    void setReporter (Reporter newReporter);

    /** The number of messages the unit has received and handled so far. */
    int getMessageCount() const;

    /** Waits until the unit has handled at least count messages; false on time-out. */
    bool waitForMessages (int count, int timeoutMs) const;

private:
    void receive (const MidiBatch& batch);

    void mappingReceived (const ReceivedMapping& mapping) override;
    void rejected (const juce::String& reason) override;
    void report (const juce::String& text) const;

    const UnitModel model;
    VirtualMidiBus& bus;
    const int ordinal;

    /** Used on the delivery thread only. */
    std::unique_ptr<UnitProtocolHandler> handler;

    mutable std::mutex lock;
    mutable std::condition_variable changed;
    OperatingState state = OperatingState::normal;
    std::optional<ReceivedMapping> lastMapping;
    int mappingCount = 0;
    juce::StringArray rejections;
    int messageCount = 0;
    Reporter reporter;

    std::unique_ptr<VirtualMidiInput> toProgram;

    // Last, so that it is removed, and its delivery stopped, before anything it reaches goes.
    std::unique_ptr<VirtualMidiOutput> fromProgram;

    JUCE_DECLARE_NON_COPYABLE (SimulatedUnit)
};
} // namespace keyloom
