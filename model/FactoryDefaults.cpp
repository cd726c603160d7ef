#include "FactoryDefaults.h"

#include "CodeLists.h"
#include "HuiVocabulary.h"

namespace keyloom
{

namespace
{
    // Buttons with an index below this take the index itself (Mcp) or index + 19 (ProTools).
    constexpr int firstTableButton = 40;

    int data1At (const McpTable& table, int slot)
    {
        auto* entry = entryAt (table, slot);
        return entry != nullptr ? entry->data1 : 0;
    }

    // "value1" and "value2", which share one rule outside UserHui, and "value", from an index r:
    // the Hui index for the bytes, the kind index for "value".
    int mcpDefault (ControlMode mode, ControlKind kind, int r, const McpTable& table, int jogLayer)
    {
        if (kind == ControlKind::Button)
            return r < firstTableButton ? r : data1At (table, r + 1);

        return codeAt (mode, kind, r, jogLayer);
    }

    int proToolsDefault (ControlKind kind, int r, int jogLayer)
    {
        if (kind == ControlKind::Button)
            return r < firstTableButton ? r + 19 : ptDefault (r);

        return ptCode (kind, r, jogLayer);
    }
} // namespace

ControlDefaults controlDefaults (ControlMode mode, int id, const McpTable& modeTable, int jogLayer, int jogDirection)
{
    auto kind = kindOfId (id);
    auto x = kindIndex (id, jogLayer, jogDirection);
    auto r = huiIndex (mode, kind, id, jogLayer);
    auto* entry = entryAt (modeTable, slotOf (id, jogLayer));
    auto e = entry != nullptr ? *entry : McpEntry {};

    ControlDefaults defaults;
    defaults.type = isHuiMode (mode) ? juce::String ("cc") : statusNibbleText (e.typeNibble);
    defaults.chan = e.channel();
    defaults.velo = e.data2;

    if (mode == ControlMode::UserHui)
    {
        auto pair = huiPair (kind, pairIndex (r));
        defaults.value1 = pair.first;
        defaults.value2 = pair.second;
        defaults.value = huiPairPosition (kind, pair);
    }
    else if (mode == ControlMode::ProTools)
    {
        defaults.value1 = defaults.value2 = proToolsDefault (kind, r, jogLayer);
        defaults.value = proToolsDefault (kind, x, jogLayer);
    }
    else
    {
        defaults.value1 = defaults.value2 = mcpDefault (mode, kind, r, modeTable, jogLayer);
        defaults.value = mcpDefault (mode, kind, x, modeTable, jogLayer);
    }

    return defaults;
}

} // namespace keyloom
