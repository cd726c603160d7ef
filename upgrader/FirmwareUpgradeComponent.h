#pragma once

namespace corvane
{
/** The upgrade wizard's content. So far it holds only the flashing handler, which it declares
    here and defines in FirmwareUpgradeMidiInputHandler.h. */
class FirmwareUpgradeComponent
{
public:
    class MidiInputHandler;
};
} // namespace corvane
