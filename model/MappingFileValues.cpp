#include "MappingFileValues.h"

#include "MapTree.h"

#include <optional>

namespace keyloom
{

namespace
{
    struct Range
    {
        int lowest, highest;

        bool holds (int v) const { return v >= lowest && v <= highest; }
    };

    struct PropertyRule
    {
        const juce::Identifier* property;
        Range mcp; // Mackie, Logic, UserMcp
        Range hui; // ProTools, UserHui
    };

    // "chan" becomes the low nibble of a status byte (channel - 1). "value" is data1 in the Mcp modes;
    // in the Hui modes it is a vocabulary position or a code, and -1 stands for a pair found nowhere.
    // "value1" and "value2" are bytes of the Hui records; "velo" is data2. Data bytes stay below 0x80
    // so that only a status byte has its top bit set.
    const PropertyRule rules[] = {
        { &MapIds::chan, { 1, 16 }, { 1, 16 } },
        { &MapIds::value, { 0, 127 }, { -1, 127 } },
        { &MapIds::value1, { 0, 127 }, { 0, 127 } },
        { &MapIds::value2, { 0, 127 }, { 0, 127 } },
        { &MapIds::velo, { 0, 127 }, { 0, 127 } },
    };

    // A decimal integer written as text: an optional minus sign and at most nine digits, so that
    // reading it cannot overflow.
    std::optional<int> integerOf (const juce::var& v)
    {
        if (! v.isString())
            return std::nullopt;

        auto text = v.toString();
        auto digits = text.startsWithChar ('-') ? text.substring (1) : text;

        if (digits.isEmpty() || digits.length() > 9 || ! digits.containsOnly ("0123456789"))
            return std::nullopt;

        return text.getIntValue();
    }
} // namespace

juce::Result MappingFileValues::checkRanges (const juce::ValueTree& map, ControlMode mode)
{
    auto hui = isHuiMode (mode);
    int position = 0;

    // Every child counts, whatever its type or id: lookups by id do not check either.
    for (auto control : map.getChildWithName (MapIds::controls))
    {
        ++position;

        for (auto& rule : rules)
        {
            if (! control.hasProperty (*rule.property))
                continue;

            auto v = integerOf (control[*rule.property]);
            auto range = hui ? rule.hui : rule.mcp;

            if (v.has_value() && range.holds (*v))
                continue;

            // The file's own text is not repeated: it may be long or hold anything.
            auto id = integerOf (control[MapIds::id]);
            auto where = (id.has_value() ? "control " + juce::String (*id) : "entry " + juce::String (position) + " of \"controls\"")
                         + ": " + rule.property->toString().quoted();

            if (! v.has_value())
                return juce::Result::fail (where + " is not a whole number");

            return juce::Result::fail (where + " " + juce::String (*v) + " is outside " + juce::String (range.lowest) + ".." + juce::String (range.highest));
        }
    }

    return juce::Result::ok();
}

void MappingFileValues::storeAsIntegers (const juce::ValueTree& map)
{
    for (auto control : map.getChildWithName (MapIds::controls))
        for (auto& rule : rules)
            if (auto v = integerOf (control[*rule.property]))
                control.setProperty (*rule.property, *v, nullptr);
}

} // namespace keyloom
