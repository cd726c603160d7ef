#pragma once

#include "KnobMemory.h"
#include "McpTable.h"
#include "UserHuiTables.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace keyloom
{

// The model's message tables (the three Mcp tables, the UserHui pairs and the knob memory) as one
// block of bytes, so that a step of the history keeps only the bytes it changed.
static_assert (std::is_trivially_copyable_v<McpTable> && std::is_trivially_copyable_v<UserHuiTables> && std::is_trivially_copyable_v<KnobMemory>);

constexpr size_t tableByteCount = sizeof (McpTable) * mcpTableCount + sizeof (UserHuiTables) + sizeof (KnobMemory);
using TableBytes = std::array<std::uint8_t, tableByteCount>;

// One byte a step changed, with its values before and after the step.
struct TableByteChange
{
    std::uint16_t offset;
    std::uint8_t before, after;
};

static_assert (tableByteCount <= 0xFFFF);

// Visits the tables' storage in the order of TableBytes, as (address, size).
template <typename Tables, typename Visit>
void forEachTableRegion (Tables& tables, Visit visit)
{
    visit (tables.mcpTables.data(), sizeof (tables.mcpTables));
    visit (&tables.userHuiTables, sizeof (tables.userHuiTables));
    visit (&tables.knobMemory, sizeof (tables.knobMemory));
}

template <typename Tables>
TableBytes readTableBytes (const Tables& tables)
{
    TableBytes bytes;
    size_t offset = 0;
    forEachTableRegion (tables, [&] (const void* region, size_t size)
                        {
                            std::memcpy (bytes.data() + offset, region, size);
                            offset += size; });
    return bytes;
}

template <typename Tables>
void writeTableBytes (Tables& tables, const TableBytes& bytes)
{
    size_t offset = 0;
    forEachTableRegion (tables, [&] (void* region, size_t size)
                        {
                            std::memcpy (region, bytes.data() + offset, size);
                            offset += size; });
}

inline std::vector<TableByteChange> changesBetween (const TableBytes& before, const TableBytes& after)
{
    std::vector<TableByteChange> changes;

    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i])
            changes.push_back ({ (std::uint16_t) i, before[i], after[i] });

    return changes;
}

} // namespace keyloom
