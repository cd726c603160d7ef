#include "../ShutdownBlock.h"

namespace keyloom
{
// The desktop's session manager does not ask for a reason; the program's own question does.
ShutdownBlock::ShutdownBlock (void*, const juce::String&) {}
ShutdownBlock::~ShutdownBlock() = default;
} // namespace keyloom
