#include "../InputProbe.h"

namespace keyloom
{

// Not measured here: there is no way yet to send real key presses to a window of its own.
struct InputProbe::Window
{
};

InputProbe::InputProbe() = default;
InputProbe::~InputProbe() = default;

bool InputProbe::isAvailable() const { return false; }

void InputProbe::startSending (int) {}

InputProbe::Counts InputProbe::stopSending() { return {}; }

} // namespace keyloom
