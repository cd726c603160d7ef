/*
 * Holds the process's one state object, built on first use.
 */
#include "UpgraderState.h"

namespace keyloom
{
UpgraderState& upgraderState()
{
    static UpgraderState state;
    return state;
}
} // namespace keyloom
