#pragma once

#include "DelayedActions.h"
#include "UnitControls.h"
#include "UnitModel.h"
#include "UnitProtocolHandler.h"
#include "UpgradeFault.h"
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

    On the enter command for its product the unit's ports disappear, and after a short delay an
    input and an output named with unitUpgradePortText appear (with the same number added); there it
    takes a firmware image packet by packet, and the reset command brings back its normal ports.
    Port changes and delayed answers run through a scheduler, the unit's own thread unless a test
    supplies another.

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

    /** The current name of both ports; empty while the unit has none. */
    juce::String getPortName() const;

    /** Waits until the unit is in the state with its ports listed; false on time-out. */
    bool waitForState (OperatingState wanted, int timeoutMs) const;

    /** Runs action after delayMs, on any thread but the unit's delivery threads. */
    using Scheduler = std::function<void (int delayMs, std::function<void()> action)>;

    /** Replaces the unit's own thread; set it before sending anything to the unit. */
    void setScheduler (Scheduler newScheduler);

    static constexpr int defaultPortSwitchDelayMs = 300;

    /** How long after the enter command the upgrade-mode ports appear. */
    void setPortSwitchDelay (int delayMs);

    /** The faults the unit shows from the next time it enters firmware-upgrade mode. */
    void setUpgradeFaults (std::vector<UpgradeFault> faults);

    /** The blocks written since the last erase, 512 bytes each, in order. */
    juce::MemoryBlock getReceivedImage() const;

    /** While on, the unit keeps the raw bytes of every message it receives on any of its ports. */
    void setRecording (bool shouldRecord);
    juce::MemoryBlock getReceivedBytes() const;

    /** Waits until every message sent to the unit so far is handled and every answer it sent has
        reached the program's open inputs; false on time-out. Scheduled work is not waited for. */
    bool waitUntilIdle (int timeoutMs) const;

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

    /** A hand on the unit: sends to the program what the control says for the gesture, by the last
        complete mapping received (the factory Mackie one before any arrived). Returns the messages
        sent; empty for a control set to no message or an id the unit does not have. */
    std::vector<juce::MidiMessage> operate (int controlId, Gesture gesture = Gesture::press);

    /** A line typed in the terminal: a control id presses that control. Returns what to tell the
        person typing: what the unit sent, or why the line pressed nothing and how to ask. */
    juce::String operateTyped (const juce::String& line);

private:
    void receive (const MidiBatch& batch);

    void mappingReceived (const ReceivedMapping& mapping) override;
    void rejected (const juce::String& reason) override;
    void upgradeModeRequested (int product) override;
    void answer (int note, int velocity, int delayMs) override;
    void imageErased() override;
    void blockWritten (const juce::uint8* bytes, int size) override;
    void leaveUpgradeMode (int afterMs) override;
    void removePorts() override;

    void report (const juce::String& text) const;
    void schedule (int delayMs, std::function<void()> action);
    void sendToProgram (const juce::MidiMessage& message);

    /** Replaces the ports with ones named for the state; with no state, only removes them. */
    void switchPorts (std::optional<OperatingState> newState);

    const UnitModel model;
    VirtualMidiBus& bus;
    const int ordinal;

    /** Guards the handler, which a port switch may hand to another delivery thread. */
    std::mutex handlerLock;
    std::unique_ptr<UnitProtocolHandler> handler;

    /** Set by the handler during handle(); takes the handler's place once handle() returns. */
    std::unique_ptr<UnitProtocolHandler> nextHandler;

    mutable std::mutex lock;
    mutable std::condition_variable changed;
    OperatingState state = OperatingState::normal;
    bool portsListed = true;
    std::optional<ReceivedMapping> lastMapping;
    int mappingCount = 0;
    juce::StringArray rejections;
    int messageCount = 0;
    Reporter reporter;
    Scheduler scheduler;
    bool closing = false;
    int portSwitchDelayMs = defaultPortSwitchDelayMs;
    std::vector<UpgradeFault> upgradeFaults;
    juce::MemoryBlock receivedImage;
    bool recording = false;
    juce::MemoryBlock receivedBytes;

    /** Scheduled actions hold it weakly and do nothing once the unit is gone. */
    std::shared_ptr<int> lifeToken = std::make_shared<int> (0);

    std::unique_ptr<DelayedActions> ownThread = std::make_unique<DelayedActions>();

    /** Guards the two port pointers; never held while a port is removed or waited for. */
    mutable std::mutex portLock;
    std::shared_ptr<VirtualMidiInput> toProgram;
    std::shared_ptr<VirtualMidiOutput> fromProgram;

    JUCE_DECLARE_NON_COPYABLE (SimulatedUnit)
};
} // namespace keyloom
