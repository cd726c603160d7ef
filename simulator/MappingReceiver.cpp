/*
 * Turns a stream of MIDI messages into complete mappings with a state machine. Each call of handle
 * classifies one message and lets the current stage decide what to do with it; the stage, the
 * half-filled pending mapping and the byte count carry the progress between calls. Results leave
 * through the UnitContext: a mapping after its second end message, a refusal, or an upgrade
 * request. breakOff drops a faulty transfer and then replays a start or enter command as if it had
 * come outside one.
 */
#include "MappingReceiver.h"

namespace keyloom
{
namespace
{
    using Kind = UnitMessage::Kind;

    bool isNibble (int value)
    {
        // Accepts 0 to 15; 16 and negative values fail.
        return juce::isPositiveAndBelow (value, 0x10);
    }

    bool isValidHeader (const UnitMessage& header)
    {
        // The product number is not checked here, so it is stored as received.
        return (header.protocol == 0 || header.protocol == 1) && header.mode >= 1 && header.mode <= 4;
    }
} // namespace

void MappingReceiver::handle (const juce::MidiMessage& message, UnitContext& context)
{
    const auto unitMessage = classifyUnitMessage (message);

    switch (stage)
    {
        case Stage::idle:
        case Stage::ignoring:
            handleOutsideTransfer (unitMessage, message, context);
            break;

        case Stage::awaitingHeader:
            handleHeader (unitMessage, message, context);
            break;

        case Stage::records:
            handleRecordByte (unitMessage, message, context);
            break;

        case Stage::awaitingEnd1:
            if (unitMessage.kind == Kind::attention)
                stage = Stage::awaitingEnd2;
            else
                breakOff ("end 1 missing, got " + describeBytes (message), unitMessage, message, context);
            break;

        case Stage::awaitingEnd2:
            if (unitMessage.kind == Kind::mappingEnd)
            {
                // The stage is idle before the hand-over, and pending keeps its content until the
                // next startTransfer.
                stage = Stage::idle;
                context.mappingReceived (pending);
            }
            else if (unitMessage.kind == Kind::mappingHeader)
            {
                // Both ends were lost: the start message just taken for end 1 began the next transfer.
                context.rejected ("end 2 missing, got " + describeBytes (message));
                // The header is already here, so its start is made up for and the same message is
                // then handled as the header of the new transfer.
                startTransfer (true);
                handleHeader (unitMessage, message, context);
            }
            else
            {
                breakOff ("end 2 missing, got " + describeBytes (message), unitMessage, message, context);
            }
            break;
    }
}

void MappingReceiver::handleOutsideTransfer (const UnitMessage& unitMessage, const juce::MidiMessage& message, UnitContext& context)
{
    if (unitMessage.kind == Kind::attention)
    {
        // The argument is evaluated before startTransfer overwrites stage, so the new transfer
        // knows whether it follows a fault.
        startTransfer (stage == Stage::ignoring);
    }
    else if (unitMessage.kind == Kind::enterUpgrade)
    {
        context.upgradeModeRequested (unitMessage.product);
    }
    else if (stage == Stage::idle)
    {
        context.rejected (describeBytes (message) + " outside a transfer");
        stage = Stage::ignoring;
    }
}

// The rest of a dropped transfer can end up here: its end 1 looks like a start and sets
// startedAfterFault, and its end 2 then returns the stage to idle without a second refusal. A
// repeated start clears the flag, after which a lone end 2 is refused.
void MappingReceiver::handleHeader (const UnitMessage& unitMessage, const juce::MidiMessage& message, UnitContext& context)
{
    if (unitMessage.kind == Kind::mappingHeader && isValidHeader (unitMessage))
    {
        pending.product = unitMessage.product;
        pending.protocol = unitMessage.protocol;
        pending.mode = unitMessage.mode;
        bytesReceived = 0;
        stage = Stage::records;
    }
    else if (unitMessage.kind == Kind::enterUpgrade)
    {
        // The start message doubles as the attention message of the enter command.
        stage = Stage::idle;
        context.upgradeModeRequested (unitMessage.product);
    }
    else if (unitMessage.kind == Kind::attention)
    {
        // Nothing was received yet, so a repeated start loses nothing.
        startTransfer (false);
    }
    else if (unitMessage.kind == Kind::mappingEnd && startedAfterFault)
    {
        // End 1 and end 2 of a transfer that was already dropped.
        stage = Stage::idle;
    }
    else
    {
        const auto what = unitMessage.kind == Kind::mappingHeader ? "header with invalid protocol " + juce::String (unitMessage.protocol)
                                                                        + " or mode " + juce::String (unitMessage.mode) + ": "
                                                                  : juce::String ("header missing, got ");
        breakOff (what + describeBytes (message), unitMessage, message, context);
    }
}

void MappingReceiver::handleRecordByte (const UnitMessage& unitMessage, const juce::MidiMessage& message, UnitContext& context)
{
    if (unitMessage.kind != Kind::nibble)
    {
        breakOff ("transfer cut short after " + juce::String (bytesReceived) + " of " + juce::String (recordBytes)
                      + " record bytes by " + describeBytes (message),
                  unitMessage,
                  message,
                  context);
        return;
    }

    // Slots count from 1 and bytes from 0: with 7 bytes in, 7 / 6 + 1 gives slot 2 and 7 % 6 gives
    // index 1, the second byte of that record.
    const auto slot = bytesReceived / ReceivedMapping::recordSize + 1;

    if (! isNibble (unitMessage.high) || ! isNibble (unitMessage.low))
    {
        breakOff ("record byte " + juce::String (bytesReceived + 1) + " (slot " + juce::String (slot)
                      + ") is not two nibbles: " + describeBytes (message),
                  unitMessage,
                  message,
                  context);
        return;
    }

    // Both halves are known to be 0 to 15 here, so high 0xA and low 0x3 join to 0xA3.
    pending.records[(size_t) slot - 1][(size_t) (bytesReceived % ReceivedMapping::recordSize)] = (juce::uint8) ((unitMessage.high << 4) | unitMessage.low);

    // Leaving this stage at the last byte keeps bytesReceived from indexing past slot 98.
    if (++bytesReceived == recordBytes)
        stage = Stage::awaitingEnd1;
}

void MappingReceiver::breakOff (const juce::String& reason, const UnitMessage& unitMessage, const juce::MidiMessage& message, UnitContext& context)
{
    context.rejected (reason);
    // Set before the replay below, so that a start message opens the next transfer with
    // startedAfterFault set.
    stage = Stage::ignoring;

    if (unitMessage.kind == Kind::attention || unitMessage.kind == Kind::enterUpgrade)
        handleOutsideTransfer (unitMessage, message, context);
}

void MappingReceiver::startTransfer (bool afterFault)
{
    pending = {};
    bytesReceived = 0;
    startedAfterFault = afterFault;
    stage = Stage::awaitingHeader;
}
} // namespace keyloom
