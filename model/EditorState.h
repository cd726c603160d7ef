#pragma once

#include "ControlTypes.h"

namespace keyloom
{

// State the editor's views and the model's functions share for the whole run; touched only on the
// message thread. The model holds the one copy (OrbiqPlus::getEditorState).
struct EditorState
{
    bool extenderSelected = false; // the extender's surface is shown instead of the master's
    bool namePlateHovered = false;
    int jogLayer = 0; // 0..2: which of the jog wheel's message layers is edited
    int jogDirection = 0; // 0..1: 0 for the ids 73, 86, 88, 1 for 74, 87, 89
    ControlProtocol lastUserProtocol = ControlProtocol::Mcp; // of the last user mode made current
};

} // namespace keyloom
