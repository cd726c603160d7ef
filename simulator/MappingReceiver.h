#pragma once

#include "UnitMessage.h"
#include "UnitProtocolHandler.h"

namespace keyloom
{
/** A unit's handler in normal operation: it decodes mapping transfers (start, header, 588 record
    bytes as nibble notes, end 1, end 2) and hands on each complete one. A transfer that breaks
    off is dropped with one reason; what follows is then ignored until the next start message, so
    one fault gives one reason, not one per message. */
class MappingReceiver final : public UnitProtocolHandler
{
public:
    static constexpr int recordBytes = ReceivedMapping::recordCount * ReceivedMapping::recordSize;

    MappingReceiver() = default;

    void handle (const juce::MidiMessage& message, UnitContext& context) override;

private:
    enum class Stage
    {
        idle,
        ignoring, // after a fault, until the next start message
        awaitingHeader,
        records,
        awaitingEnd1,
        awaitingEnd2
    };

    void handleOutsideTransfer (const UnitMessage& unitMessage, const juce::MidiMessage& message, UnitContext& context);
    void handleHeader (const UnitMessage& unitMessage, const juce::MidiMessage& message, UnitContext& context);
    void handleRecordByte (const UnitMessage& unitMessage, const juce::MidiMessage& message, UnitContext& context);

    /** Drops the transfer in progress; a start or enter command that broke it is still honoured. */
    void breakOff (const juce::String& reason, const UnitMessage& unitMessage, const juce::MidiMessage& message, UnitContext& context);

    void startTransfer (bool afterFault);

    Stage stage = Stage::idle;

    /** The transfer began right after a fault, so a lone end 2 may still belong to the dropped one. */
    bool startedAfterFault = false;

    ReceivedMapping pending;
    int bytesReceived = 0;

    JUCE_DECLARE_NON_COPYABLE (MappingReceiver)
};
} // namespace keyloom
