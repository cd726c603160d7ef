/*
 * Sorts each incoming MIDI message into one of a few kinds by comparing its raw bytes, keeping
 * nothing between calls. System exclusive messages go through a stricter check of their own, while
 * the short commands must match exactly. Whatever fits no pattern comes back as the default kind,
 * other, with its fields at zero.
 */
#include "UnitMessage.h"

namespace keyloom
{
namespace
{
    constexpr int headerSize = 9;
    constexpr juce::uint8 headerFixed[] = { 0xf0, 0x1d, 0x03 };

    // The size is compared first, so data is never read beyond its end.
    bool hasBytes (const juce::uint8* data, int size, std::initializer_list<juce::uint8> expected)
    {
        return size == (int) expected.size() && std::equal (expected.begin(), expected.end(), data);
    }

    UnitMessage readSysEx (const juce::uint8* data, int size)
    {
        UnitMessage result;

        if (size != headerSize || ! std::equal (std::begin (headerFixed), std::end (headerFixed), data)
            || data[7] != 0x7f || data[8] != 0xf7)
            return result;

        for (int i = 3; i < 7; ++i)
            if (data[i] >= 0x80)
                return result;

        // Each half carries seven bits, so 01 1C gives 128 + 28 = 156.
        result.product = (data[3] << 7) | data[4];
        result.protocol = data[5];
        result.mode = data[6];
        // Both values must match: mode 0x7F with a non-zero protocol is still a mapping header.
        result.kind = result.protocol == 0 && result.mode == 0x7f ? UnitMessage::Kind::enterUpgrade
                                                                  : UnitMessage::Kind::mappingHeader;
        return result;
    }
} // namespace

UnitMessage classifyUnitMessage (const juce::MidiMessage& message)
{
    const auto* data = message.getRawData();
    const auto size = message.getRawDataSize();

    if (size <= 0)
        return {};

    if (data[0] == 0xf0)
        return readSysEx (data, size);

    if (hasBytes (data, size, { 0xef, 0x7f, 0x7f }))
        return { UnitMessage::Kind::attention };

    if (hasBytes (data, size, { 0x9e, 0x7f, 0x7f }))
        return { UnitMessage::Kind::mappingEnd };

    if (size == 3 && data[0] == 0x9f)
    {
        UnitMessage result { UnitMessage::Kind::nibble };
        result.high = data[1];
        result.low = data[2];
        return result;
    }

    return {};
}

juce::String describeBytes (const juce::MidiMessage& message)
{
    constexpr int shown = 9;
    const auto size = message.getRawDataSize();

    if (size <= 0)
        return "an empty message";

    // Upper case is applied before the suffix is added, so a 12-byte message shows nine bytes and
    // then " ... (12 bytes)".
    auto text = juce::String::toHexString (message.getRawData(), juce::jmin (size, shown)).toUpperCase();
    return size > shown ? text + " ... (" + juce::String (size) + " bytes)" : text;
}
} // namespace keyloom
