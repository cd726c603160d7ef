#include "MappingRecords.h"

#include "CodeLists.h"
#include "MapTree.h"

namespace keyloom
{

namespace
{
    // What occupies a slot, which decides how its record is built.
    enum class SlotContent
    {
        none,
        button,
        jogLayerToggle, // the slots of the toggle buttons 75 and 76
        freeSlot, // no control; repeats the record of freeSlotStandIn
        jogLayer, // the jog wheel's messages in layers 1 and 2
        knob,
        jogWheel, // the jog wheel in layer 0, at a fixed slot whatever layer is being edited
        fader // channel faders and the master fader
    };

    struct SlotRange
    {
        int first;
        int last;
        SlotContent content;
    };

    constexpr std::array<SlotRange, 9> slotLayout { {
        { 1, 46, SlotContent::button },
        { 47, 48, SlotContent::jogLayerToggle },
        { 49, 57, SlotContent::freeSlot },
        { 58, 66, SlotContent::button },
        { 67, 70, SlotContent::jogLayer },
        { 71, 78, SlotContent::knob },
        { 79, 80, SlotContent::jogWheel },
        { 81, 89, SlotContent::button },
        { 90, 98, SlotContent::fader },
    } };

    constexpr int freeSlotStandIn = 49;

    // The jog wheel's direction ids in layer 0; its Hui pairs are indexed from the first.
    constexpr int firstJogId = 73;

    // Bytes of the Hui messages: a control change on channel 1 selecting a zone, then a port.
    constexpr std::uint8_t huiType = 0x0B;
    constexpr std::uint8_t huiStatus = 0xB0;
    constexpr std::uint8_t huiZoneController = 0x0F;
    constexpr std::uint8_t huiPortController = 0x2F;
    constexpr std::uint8_t huiJogZone = 0x0D;
    constexpr std::uint8_t huiToggleZone = 0x0D;
    constexpr std::uint8_t huiTogglePort = 0x42;

    // The Hui fader rule: from this position of the fader code list on, a fader sends as a knob.
    constexpr int firstKnobLikeFaderPosition = 9;

    // A button whose "value" is 0 sends note 0 on channel 1.
    constexpr std::uint8_t noteType = 0x09;
    constexpr std::uint8_t noteStatus = 0x90;
    constexpr std::uint8_t fullVelocity = 0x7F;

    SlotContent contentOf (int slot)
    {
        for (const auto& range : slotLayout)
            if (slot >= range.first && slot <= range.last)
                return range.content;

        return SlotContent::none;
    }

    std::uint8_t byteOf (const juce::ValueTree& control, const juce::Identifier& property)
    {
        return static_cast<std::uint8_t> (static_cast<int> (control[property]) & 0xFF);
    }

    std::uint8_t lowNibbleOf (const juce::ValueTree& control, const juce::Identifier& property)
    {
        return static_cast<std::uint8_t> (byteOf (control, property) & 0x0F);
    }

    // Everything a record is built from.
    struct RecordSource
    {
        explicit RecordSource (const OrbiqPlus& model)
            : mode (model.getCurrentMode())
            , map (model.getCurrentMap())
            , table (model.getMcpTable (mode))
            , userHui (model.getUserHuiTables())
            , jogLayer (model.getEditorState().jogLayer)
        {
        }

        McpEntry entry (int slot) const
        {
            auto* e = entryAt (table, slot);
            return e != nullptr ? *e : McpEntry {};
        }

        juce::ValueTree control (int id) const { return controlById (map, id); }

        const ControlMode mode;
        const juce::ValueTree map;
        const McpTable& table; // the table the mode reads; for Mcp modes their own
        const UserHuiTables& userHui;
        const int jogLayer;
    };

    //==============================================================================
    MappingRecord mcpButton (const RecordSource& source, int id)
    {
        if (static_cast<int> (source.control (id)[MapIds::value]) == 0)
            return { { noteType, noteStatus, 0, fullVelocity, 0, 0 }, RecordPacing::pairsWithWaits };

        auto e = source.entry (slotOf (id, 0));
        return { { e.typeNibble, e.status, e.data1, fullVelocity, 0, 0 }, RecordPacing::valuedButton };
    }

    MappingRecord mcpRecord (const RecordSource& source, int slot)
    {
        auto e = source.entry (slot);

        switch (contentOf (slot))
        {
            case SlotContent::button:
                return mcpButton (source, controlAtSlot (slot));
            case SlotContent::freeSlot:
                return mcpButton (source, freeSlotStandIn);
            case SlotContent::jogLayerToggle:
                return { { noteType, noteStatus, e.data1, fullVelocity, 0, 0 }, RecordPacing::pairsWithWaits };
            case SlotContent::jogLayer:
                return { { e.typeNibble, e.status, e.data1, fullVelocity, 0, 0 }, RecordPacing::singleBytes };
            case SlotContent::knob:
            case SlotContent::jogWheel:
                return { { e.typeNibble, e.status, e.data1, e.data2, 0, 0 }, RecordPacing::singleBytes };
            case SlotContent::fader:
                return { { e.typeNibble, e.status, e.data1, 0, 0, 0 }, RecordPacing::singleBytes };
            case SlotContent::none:
                break;
        }

        return {};
    }

    //==============================================================================
    MappingRecord huiPortRecord (std::uint8_t zone, std::uint8_t port, RecordPacing pacing)
    {
        return { { huiType, huiStatus, huiZoneController, zone, huiPortController, port }, pacing };
    }

    MappingRecord huiButton (const RecordSource& source, int id)
    {
        auto control = source.control (id);
        return huiPortRecord (byteOf (control, MapIds::value1), byteOf (control, MapIds::value2), RecordPacing::pairsWithWaits);
    }

    MappingRecord huiKnobLike (std::uint8_t n)
    {
        return { { huiType, huiStatus, static_cast<std::uint8_t> (0x40 + n), 0x40, 0, 0 }, RecordPacing::singleBytes };
    }

    MappingRecord huiFader (const RecordSource& source, int id)
    {
        auto control = source.control (id);
        auto n = lowNibbleOf (control, MapIds::value2);
        auto k = codePosition (source.mode, ControlKind::Fader, static_cast<int> (control[MapIds::value]), source.jogLayer);

        if (k >= firstKnobLikeFaderPosition)
            return huiKnobLike (n);

        return { { huiType, huiStatus, n, 0, static_cast<std::uint8_t> (0x20 + n), 0 }, RecordPacing::singleBytes };
    }

    MappingRecord huiRecord (const RecordSource& source, int slot)
    {
        switch (contentOf (slot))
        {
            case SlotContent::button:
                return huiButton (source, controlAtSlot (slot));
            case SlotContent::freeSlot:
                return huiButton (source, freeSlotStandIn);
            case SlotContent::jogLayerToggle:
                return huiPortRecord (huiToggleZone, huiTogglePort, RecordPacing::pairsWithWaits);
            case SlotContent::jogLayer:
            {
                // Both Hui modes read the UserHui button pairs here, at the position before the slot.
                auto pair = source.userHui.pairAt (ControlKind::Button, slot - 1);
                return huiPortRecord (pair.first, pair.second, RecordPacing::singleBytes);
            }
            case SlotContent::knob:
                return huiKnobLike (lowNibbleOf (source.control (controlAtSlot (slot)), MapIds::value2));
            case SlotContent::jogWheel:
            {
                auto pair = source.userHui.pairAt (ControlKind::JogWheel, controlAtSlot (slot) - firstJogId);
                return huiPortRecord (huiJogZone, pair.second, RecordPacing::singleBytes);
            }
            case SlotContent::fader:
                return huiFader (source, controlAtSlot (slot));
            case SlotContent::none:
                break;
        }

        return {};
    }

    MappingRecord recordFrom (const RecordSource& source, int slot)
    {
        return isHuiMode (source.mode) ? huiRecord (source, slot) : mcpRecord (source, slot);
    }
} // namespace

int controlAtSlot (int slot)
{
    static const auto owners = []
    {
        std::array<int, mcpSlotCount> ids {};

        // The first id wins; only the jog-layer ids share slots, which are built without a control.
        for (int id = firstControlId; id <= lastControlId; ++id)
        {
            auto s = slotOf (id, 0);

            if (isMcpSlot (s) && ids[(size_t) s] == 0)
                ids[(size_t) s] = id;
        }

        return ids;
    }();

    return isMcpSlot (slot) ? owners[(size_t) slot] : 0;
}

MappingRecord mappingRecord (const OrbiqPlus& model, int slot)
{
    return recordFrom (RecordSource (model), slot);
}

std::array<MappingRecord, mappingRecordCount> mappingRecords (const OrbiqPlus& model)
{
    RecordSource source (model);
    std::array<MappingRecord, mappingRecordCount> records;

    for (int slot = firstRecordSlot; slot <= lastRecordSlot; ++slot)
        records[(size_t) (slot - firstRecordSlot)] = recordFrom (source, slot);

    return records;
}

} // namespace keyloom
