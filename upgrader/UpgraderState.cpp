#include "UpgraderState.h"

namespace corvane
{
UpgraderState& upgraderState()
{
    static UpgraderState state;
    return state;
}
} // namespace corvane
