#pragma once

#include <juce_core/juce_core.h>
#include <optional>

namespace keyloom
{
/** The controller models a simulated unit can be. */
enum class UnitModel
{
    vantor,
    surel
};

/** A unit in normal operation receives mappings; in firmware-upgrade mode its ports carry
    unitUpgradePortText instead of the model name. */
enum class OperatingState
{
    normal,
    firmwareUpgrade
};

/** The text in the port names of a unit in firmware-upgrade mode, as the unit names them: the
    program's catalogue keeps its own copy, so that the tests compare the two. */
inline constexpr const char* unitUpgradePortText = "Corvane firmware upgrade";

/** "Vantor" or "Surel". */
juce::String modelName (UnitModel model);

/** The maker's product number: 156 for Vantor, 161 for Surel. */
int productIdOf (UnitModel model);

/** The model whose product number this is, if any. */
std::optional<UnitModel> modelOfProduct (int productId);

/** The model whose name equals text ignoring case ("vantor", "SUREL"), if any. */
std::optional<UnitModel> modelNamed (const juce::String& text);

/** The name shared by a unit's input and output port. ordinal tells units apart that would
    otherwise share a name: 1 gives "Orbiq Vantor" (or unitUpgradePortText), n > 1 appends " n". */
juce::String unitPortName (UnitModel model, OperatingState state, int ordinal);
} // namespace keyloom
