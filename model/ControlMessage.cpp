/*
 * Translates raw MIDI bytes into ControlMessage values and describes those values as hex text and
 * in words. ControlMessageReader carries the last Hui zone from one call to the next, so bytes
 * must be read in the order they arrive: a zone selection yields nothing by itself, and a later
 * port message is returned joined with it. Under the Mcp protocol the same controllers pass
 * through as plain Control Change messages.
 */
#include "ControlMessage.h"

#include "NameLists.h"

namespace keyloom
{

namespace
{
    constexpr std::uint8_t huiStatus = 0xB0;
    constexpr std::uint8_t huiZoneController = 0x0F;
    constexpr std::uint8_t huiPortController = 0x2F;

    juce::String hexBytes (std::initializer_list<std::uint8_t> bytes)
    {
        juce::StringArray texts;

        for (auto b : bytes)
            texts.add (juce::String::toHexString ((int) b).paddedLeft ('0', 2).toUpperCase());

        return texts.joinIntoString (" ");
    }

    juce::String hexByte (std::uint8_t b)
    {
        return "0x" + juce::String::toHexString ((int) b).paddedLeft ('0', 2).toUpperCase();
    }
} // namespace

juce::String ControlMessage::bytesText() const
{
    if (huiPort)
        return hexBytes ({ huiStatus, huiZoneController, data1 }) + " / " + hexBytes ({ huiStatus, huiPortController, data2 });

    return hexBytes ({ status, data1, data2 });
}

juce::String ControlMessage::meaning() const
{
    if (huiPort)
        return "Hui zone " + hexByte (data1) + " port " + hexByte (data2);

    // The low nibble counts channels from 0, so status 0x90 reads as channel 1 and 0x9F as channel
    // 16.
    auto channel = juce::String (" channel ") + juce::String ((status & 0x0F) + 1);
    auto note = [this]
    { return juce::String (data1) + " (" + noteName (data1).trim() + ")"; };

    switch (status & 0xF0)
    {
        case 0x80:
            return "Note Off " + note() + " velocity " + juce::String (data2) + channel;
        case 0x90:
            return "Note On " + note() + " velocity " + juce::String (data2) + channel;
        case 0xA0:
            return "Aftertouch " + note() + " pressure " + juce::String (data2) + channel;
        case 0xB0:
            return "Control Change " + juce::String (data1) + " value " + juce::String (data2) + channel;
        case 0xC0:
            return "Program Change " + juce::String (data1) + channel;
        case 0xD0:
            return "Channel Pressure " + juce::String (data1) + channel;
        case 0xE0:
            // The low seven bits come first: data1 0 and data2 64 give 64 << 7 = 8192, the centre
            // position.
            return "Pitch Bend " + juce::String (data1 | (data2 << 7)) + channel;
        default:
            break;
    }

    return "System message";
}

void ControlMessageReader::setProtocol (ControlProtocol newProtocol)
{
    // A zone heard under the old protocol must not pair with a port heard under the new one;
    // setting the same protocol again keeps a waiting zone.
    if (newProtocol != protocol)
        zone.reset();

    protocol = newProtocol;
}

std::optional<ControlMessage> ControlMessageReader::read (const juce::uint8* bytes, int size)
{
    // Only three-byte channel messages come from the controls; program change and channel
    // pressure carry one data byte.
    if (bytes == nullptr || size < 2 || bytes[0] < 0x80 || bytes[0] >= 0xF0)
        return std::nullopt;

    // A two-byte message gets data2 0, so that comparing messages stays well defined.
    ControlMessage message { false, bytes[0], bytes[1], size > 2 ? bytes[2] : std::uint8_t (0) };

    if (protocol != ControlProtocol::Hui || message.status != huiStatus)
        return message;

    if (message.data1 == huiZoneController)
    {
        // The zone outlives the port message that uses it: 0F 0D, 2F 42, 2F 02 gives two port
        // messages, both of zone 0D.
        zone = message.data2;
        return std::nullopt;
    }

    if (message.data1 == huiPortController)
    {
        if (! zone.has_value())
            return std::nullopt;

        return ControlMessage { true, huiStatus, *zone, message.data2 };
    }

    return message;
}

} // namespace keyloom
