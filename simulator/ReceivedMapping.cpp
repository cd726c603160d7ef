/*
 * Gives access to a received mapping by slot number, compares mappings field by field and renders
 * one as text. The text form looks up names for the header numbers and falls back to "unknown", so
 * odd values can still be printed.
 */
#include "ReceivedMapping.h"
#include "UnitModel.h"

namespace keyloom
{
namespace
{
    constexpr const char* protocolNames[] = { "Mcp", "Hui" };
    constexpr const char* modeNames[] = { "Mackie", "Logic Pro", "Pro Tools", "User Define" };

    template <size_t size>
    juce::String nameAt (const char* const (&names)[size], int index)
    {
        // Mode 1 arrives as index 0 and gives "Mackie"; mode 0 arrives as -1 and gives "unknown".
        return juce::isPositiveAndBelow (index, (int) size) ? juce::String (names[index]) : juce::String ("unknown");
    }

    juce::String productText (int product)
    {
        const auto model = modelOfProduct (product);
        return model.has_value() ? modelName (*model) : juce::String ("unknown");
    }

    juce::String hexRow (const ReceivedMapping::Record& record)
    {
        // toHexString puts a space between bytes by default, as in "A3 00".
        return juce::String::toHexString (record.data(), (int) record.size()).toUpperCase();
    }
} // namespace

const ReceivedMapping::Record& ReceivedMapping::recordOfSlot (int slot) const
{
    // The assertion stops debug builds only; otherwise the slot is clamped, so 0 reads slot 1 and
    // 120 reads slot 98.
    jassert (slot >= 1 && slot <= recordCount);
    return records[(size_t) juce::jlimit (1, recordCount, slot) - 1];
}

bool ReceivedMapping::operator== (const ReceivedMapping& other) const
{
    return product == other.product && protocol == other.protocol && mode == other.mode && records == other.records;
}

juce::String formatMappingTable (const ReceivedMapping& mapping)
{
    juce::String text;
    text << "Product:  " << mapping.product << " (" << productText (mapping.product) << ")\n"
         << "Protocol: " << mapping.protocol << " (" << nameAt (protocolNames, mapping.protocol) << ")\n"
         << "Mode:     " << mapping.mode << " (" << nameAt (modeNames, mapping.mode - 1) << ")\n"
         << "Slot  Record\n";

    // Padding to four characters lines the numbers up under the "Slot" heading.
    for (int slot = 1; slot <= ReceivedMapping::recordCount; ++slot)
        text << juce::String (slot).paddedLeft (' ', 4) << "  " << hexRow (mapping.recordOfSlot (slot)) << "\n";

    return text;
}
} // namespace keyloom
