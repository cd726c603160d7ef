#pragma once

#include "ReceivedMapping.h"
#include <juce_audio_basics/juce_audio_basics.h>
#include <vector>

namespace keyloom
{

// Mapping transfers written out byte by byte, so the unit is checked against the wire format and
// not against the program's sender.
namespace test
{
    using Messages = std::vector<juce::MidiMessage>;

    /** Positions in a transfer built by transferOf. */
    constexpr size_t headerAt = 1;
    constexpr size_t firstRecordByteAt = 2;
    constexpr size_t end1At = firstRecordByteAt + 588;
    constexpr size_t end2At = end1At + 1;
    constexpr size_t transferLength = end2At + 1;

    inline juce::MidiMessage bytes (std::initializer_list<juce::uint8> data)
    {
        return juce::MidiMessage (data.begin(), (int) data.size());
    }

    inline juce::MidiMessage startMessage() { return bytes ({ 0xef, 0x7f, 0x7f }); }
    inline juce::MidiMessage end2Message() { return bytes ({ 0x9e, 0x7f, 0x7f }); }
    inline juce::MidiMessage nibbleNote (int high, int low) { return bytes ({ 0x9f, (juce::uint8) high, (juce::uint8) low }); }

    inline juce::MidiMessage headerMessage (int product, int protocol, int mode)
    {
        return bytes ({ 0xf0, 0x1d, 0x03, (juce::uint8) (product >> 7), (juce::uint8) (product & 0x7f), (juce::uint8) protocol, (juce::uint8) mode, 0x7f, 0xf7 });
    }

    inline juce::MidiMessage enterUpgradeMessage (int product)
    {
        return bytes ({ 0xf0, 0x1d, 0x03, (juce::uint8) (product >> 7), (juce::uint8) (product & 0x7f), 0x00, 0x7f, 0x7f, 0xf7 });
    }

    /** A mapping whose record bytes run through all values 0..255, shifted by seed. */
    inline ReceivedMapping patternedMapping (int product, int protocol, int mode, int seed)
    {
        ReceivedMapping mapping;
        mapping.product = product;
        mapping.protocol = protocol;
        mapping.mode = mode;
        int n = 0;

        for (auto& record : mapping.records)
            for (auto& b : record)
                b = (juce::uint8) ((seed + 37 * n++) & 0xff);

        return mapping;
    }

    /** Start, header, 588 record bytes as nibble notes, end 1, end 2. */
    inline Messages transferOf (const ReceivedMapping& mapping)
    {
        Messages messages { startMessage(), headerMessage (mapping.product, mapping.protocol, mapping.mode) };

        for (const auto& record : mapping.records)
            for (const auto b : record)
                messages.push_back (nibbleNote (b >> 4, b & 0x0f));

        messages.push_back (startMessage());
        messages.push_back (end2Message());
        return messages;
    }

    inline Messages firstOf (Messages messages, size_t count)
    {
        messages.resize (count);
        return messages;
    }

    inline Messages withReplaced (Messages messages, size_t index, const juce::MidiMessage& message)
    {
        messages[index] = message;
        return messages;
    }

    // These two build a new list instead of inserting or erasing in place: shifting elements move-
    // assigns juce::MidiMessage, which in JUCE 7.0.5 leaks the storage of a SysEx message it overwrites.
    inline Messages withInserted (const Messages& messages, size_t index, const juce::MidiMessage& message)
    {
        Messages result (messages.begin(), messages.begin() + (std::ptrdiff_t) index);
        result.push_back (message);
        result.insert (result.end(), messages.begin() + (std::ptrdiff_t) index, messages.end());
        return result;
    }

    inline Messages withRemoved (const Messages& messages, size_t index, size_t count = 1)
    {
        Messages result (messages.begin(), messages.begin() + (std::ptrdiff_t) index);
        result.insert (result.end(), messages.begin() + (std::ptrdiff_t) (index + count), messages.end());
        return result;
    }

    inline Messages joined (std::initializer_list<Messages> parts)
    {
        Messages all;

        for (const auto& part : parts)
            all.insert (all.end(), part.begin(), part.end());

        return all;
    }
} // namespace test

} // namespace keyloom
