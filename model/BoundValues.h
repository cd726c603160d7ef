#pragma once

#include "OrbiqPlus.h"

namespace keyloom
{

// Brings "value" of the buttons that the editor's surface sections bind in line with the current
// mode, as binding them does after start-up, a mode change or a load: every button 1..64 takes
// data1 of its own entry (the Mackie table's in the Hui modes), the jog-layer ids 86..89 take their jog values,
// and in jog layer 0 the jog wheel 73, 74 takes its own. Writes go through
// OrbiqPlus::setValue, so the tables change exactly as the editor's would. Controls the current
// map lacks are skipped, as the sections leave such buttons unbound.
void applyBoundValues (OrbiqPlus& model);

} // namespace keyloom
