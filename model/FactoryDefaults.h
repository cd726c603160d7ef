#pragma once

#include "McpTable.h"

namespace keyloom
{

// The properties a control receives when a map is built or reset.
struct ControlDefaults
{
    juce::String type;
    int chan = 1;
    int value = 0;
    int value1 = 0;
    int value2 = 0;
    int velo = 127;
};

// Defaults of a control in a mode. modeTable is the Mcp table the mode reads (the Mackie table for
// ProTools and UserHui); the jog position picks the jog wheel's slot and list entries. Where a rule
// points past the end of a list, the property is 0.
ControlDefaults controlDefaults (ControlMode mode, int id, const McpTable& modeTable, int jogLayer, int jogDirection);

} // namespace keyloom
