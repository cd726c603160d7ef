#include "MappingFile.h"

#include "MapTree.h"
#include "MappingFileValues.h"
#include "SafeFiles.h"
#include "StrictXmlText.h"

#include <optional>

namespace keyloom
{

namespace
{
    const juce::String loadFailed { "Could not load mapping data" };
    const juce::String writeFailed { "Failed to write mapping file" };

    // The model's message first, then the reason on a line of its own.
    juce::Result failure (const juce::String& message, const juce::String& reason)
    {
        return juce::Result::fail (message + "\n" + reason);
    }

    juce::XmlElement::TextFormat fileFormat()
    {
        juce::XmlElement::TextFormat format;
        format.customEncoding = "UTF-8";
        format.lineWrapLength = 60;
        return format;
    }

    // A mapping file nests three levels deep and holds 91 elements with at most 8 attributes each;
    // the bounds stand well above a mapping's and well below where parsing takes noticeable time.
    constexpr StrictXmlText::Bounds mappingBounds { 8, 4096, 64 };

    // What a UserMcp map puts into the UserMcp table and the knob memory.
    struct UserMcpContent
    {
        McpTable table;
        KnobMemory knobs;
    };

    UserMcpContent userMcpContentOf (const juce::ValueTree& map, const OrbiqPlus& model)
    {
        UserMcpContent content { model.getMcpTable (ControlMode::UserMcp), model.getKnobMemory() };

        for (int id = firstControlId; id <= lastControlId; ++id)
        {
            // Slots as in jog layer 0, whatever layer is being edited: the jog wheel (73, 74) always
            // loads into its own slots 80 and 79, and the ids 86..89 fill the jog-layer slots.
            auto slot = (size_t) slotOf (id, 0);
            auto control = controlById (map, id);
            auto type = messageTypeFromText (control[MapIds::type].toString());
            int chan = control.getProperty (MapIds::chan, 1);
            int value = control.getProperty (MapIds::value, 0);
            int velo = control.getProperty (MapIds::velo, 127);

            // "null" gives type nibble 0 with the channel kept, as choosing no type in the editor does.
            auto nibble = statusNibbleOf (type);
            content.table[slot] = { (std::uint8_t) nibble, (std::uint8_t) ((nibble << 4) | (chan - 1)), (std::uint8_t) value, (std::uint8_t) velo };

            // The jog wheel's data2 is remembered in every layer, since its message always loads.
            auto kind = kindOfId (id);

            if (type == MessageType::Cc && (kind == ControlKind::Knob || kind == ControlKind::JogWheel))
                content.knobs.set (id, value, velo);
        }

        return content;
    }

    // The model takes the map only when nothing can fail any more, so a failed load changes nothing
    // and leaves no step in the history.
    void install (OrbiqPlus& model, const juce::ValueTree& map, const std::optional<UserMcpContent>& userMcp)
    {
        const OrbiqPlus::ScopedStep step (model, 0);
        model.replaceMap (map);

        if (! userMcp.has_value())
            return;

        for (int slot = 0; slot < mcpSlotCount; ++slot)
        {
            [[maybe_unused]] auto written = model.setMcpEntry (ControlMode::UserMcp, slot, userMcp->table[(size_t) slot]);
            jassert (written.wasOk());
        }

        model.getKnobMemory() = userMcp->knobs;
    }

    // The map the bytes hold, or why they hold none the model can take, worded to follow the file's
    // name. Stored files may hold fewer controls than the surface has; a map without its "controls"
    // would load as one whose every control is the default.
    juce::Result readMap (const juce::MemoryBlock& bytes, juce::ValueTree& map)
    {
        if (bytes.isEmpty())
            return juce::Result::fail ("is empty");

        if (bytes.getSize() > SafeFiles::largestFileSize)
            return juce::Result::fail (SafeFiles::tooLarge);

        if (auto read = StrictXmlText::readTree (StrictXmlText::decode (bytes), mappingBounds, map); read.failed())
            return read;

        if (! map.hasType (MapIds::map))
            return juce::Result::fail ("holds no mapping: its root element is <" + map.getType().toString() + ">, not <map>");

        if (! map.getChildWithName (MapIds::controls).isValid())
            return juce::Result::fail ("holds no mapping: its <map> has no <controls>");

        if (auto ranges = MappingFileValues::checkRanges (map, modeOfMap (map)); ranges.failed())
            return juce::Result::fail ("holds a value the unit cannot take: " + ranges.getErrorMessage());

        return juce::Result::ok();
    }
} // namespace

juce::MemoryBlock MappingFile::bytesOf (const juce::ValueTree& map)
{
    juce::MemoryOutputStream out;

    if (auto xml = map.createXml())
        xml->writeTo (out, fileFormat());

    return out.getMemoryBlock();
}

juce::Result MappingFile::load (OrbiqPlus& model, const juce::MemoryBlock& bytes, const juce::String& fileName)
{
    juce::ValueTree map;

    if (auto read = readMap (bytes, map); read.failed())
        return failure (loadFailed, fileName + " " + read.getErrorMessage());

    auto mode = modeOfMap (map);
    MappingFileValues::storeAsIntegers (map);

    // A map read as some mode names that mode exactly, so that making it current finds it and the
    // next load of that mode replaces it; its protocol is the mode's.
    map.setProperty (MapIds::mode, toText (mode), nullptr);
    map.setProperty (MapIds::protocol, static_cast<int> (protocolOf (mode)), nullptr);

    std::optional<UserMcpContent> userMcp;

    if (mode == ControlMode::UserMcp)
        userMcp = userMcpContentOf (map, model);

    install (model, map, userMcp);
    return juce::Result::ok();
}

//==============================================================================
juce::Result OrbiqPlus::saveMapping (const juce::File& file) { return saveMapping (file, getCurrentMap()); }

juce::Result OrbiqPlus::saveMapping (const juce::File& file, const juce::ValueTree& map)
{
    auto bytes = MappingFile::bytesOf (map);

    if (bytes.isEmpty())
        return juce::Result::fail ("Could not save current mapping to disk");

    if (auto written = SafeFiles::replace (file, bytes); written.failed())
        return failure (writeFailed, written.getErrorMessage());

    return juce::Result::ok();
}

juce::Result OrbiqPlus::loadMapping (const juce::File& file)
{
    juce::MemoryBlock bytes;

    if (auto read = SafeFiles::read (file, bytes); read.failed())
        return failure (loadFailed, file.getFileName() + " " + read.getErrorMessage());

    return MappingFile::load (*this, bytes, file.getFileName());
}

} // namespace keyloom
