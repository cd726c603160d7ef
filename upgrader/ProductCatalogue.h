#pragma once

#include <juce_core/juce_core.h>

// What the upgrader knows about the maker's products and the MIDI port names they show. Products
// are rows of tables; adding a product is adding rows. Nothing here opens or lists a port: the
// functions that work on port lists take the names their caller listed.
namespace keyloom
{
// The maker's product number; the same number travels in the mapping header, the upgrade-mode
// command and the firmware index.
using ProductId = int;

constexpr ProductId vantorProduct = 156;
constexpr ProductId surelProduct = 161;
constexpr ProductId unknownProduct = 2000; // no known product

// The text in the port names of a unit in firmware-upgrade mode.
inline constexpr const char* upgradePortText = "Corvane firmware upgrade";

// Shown instead of the name of a port that contains upgradePortText.
inline constexpr const char* upgradeDisplayName = "Corvane firmware upgrade manager";

// Ports whose names contain this word (any case) are the system's synthesiser: never offered.
inline constexpr const char* excludedPortWord = "Microsoft";

// In the wizard's developer test mode, names matching this also count as upgrade-mode ports.
inline constexpr const char* testPortPattern = "CORVANE*Midi*";

// Which display names and port-name patterns are in force: one value for the whole process,
// normal at start, set by each new wizard.
enum class CatalogueEdition
{
    normal,
    special
};

// The forms of the System Exclusive command that puts a unit into firmware-upgrade mode.
enum class EnterCommandForm
{
    nineByte, // F0 1D 03 hi lo 00 7F b7 F7
    eightByte, // F0 1D 03 hi lo 55 7F F7
    both // the nine-byte form, then the eight-byte one
};

bool isSpecialEditionProduct (ProductId product);
void selectCatalogueEdition (ProductId wizardProduct);
CatalogueEdition currentCatalogueEdition();

// The name in the edition in force; "Unknown" for codes it does not list.
juce::String productDisplayName (ProductId product);

// The product of the first pattern of the edition's ordered list that matches the lower-cased,
// trimmed name; unknownProduct when none does.
ProductId detectProduct (const juce::String& portName);

// fileName is the file's name without folder, lower-cased and trimmed. True when one of the
// product's firmware-file patterns matches, or when the product has none.
bool firmwareFileMatchesProduct (const juce::String& fileName, ProductId product);

// The product's firmware-file patterns as a user reads them, "*vantor_*"; empty when any name fits.
juce::String firmwareFileNames (ProductId product);

int enterModeCode (ProductId product);
EnterCommandForm enterCommandForm (ProductId product);
juce::uint8 enterCommandByte7 (ProductId product);
juce::uint8 eraseModeByte (ProductId product);
juce::String firmwareIndexPath (ProductId product);

bool isExcludedPort (const juce::String& portName);

// Not excluded and not a port of a unit in firmware-upgrade mode.
bool isUnitPort (const juce::String& portName);

// The name contains upgradePortText, ignoring case; in the developer test mode also a name that
// matches testPortPattern.
bool isUpgradeModePort (const juce::String& portName, bool developerTestMode = false);

juce::String portDisplayName (const juce::String& portName);

// The system's output names without duplicates (case-sensitive), blank names and excluded ports.
juce::StringArray listOutputPorts (const juce::StringArray& systemOutputs);
juce::StringArray listOutputPortDisplayNames (const juce::StringArray& systemOutputs);

// The port behind a display name: for the upgrade display name the port at its place in
// listOutputPorts (empty if it is not listed); any other text is a port name already.
juce::String portForDisplayName (const juce::String& displayName, const juce::StringArray& systemOutputs);

// The system's input names without duplicates and blank names, then only unit ports; with
// includeAll every name that is not excluded.
juce::StringArray listUnitInputs (const juce::StringArray& systemInputs, bool includeAll);

// Case-sensitive, over the system's output names as listed.
int countPortsContaining (const juce::String& text, const juce::StringArray& systemOutputs);

// Case-sensitive, the index within listOutputPorts; -1 if none.
int indexOfPortContaining (const juce::String& text, const juce::StringArray& systemOutputs);

// The first name detected as the product; empty if none.
juce::String findPortOfProduct (ProductId product, const juce::StringArray& names);

struct DeviceCount
{
    int upgradePorts = 0; // outputs that contain upgradePortText (case-sensitive)
    int productPorts = 0; // outputs detected as the product
};

DeviceCount countDevices (ProductId product, const juce::StringArray& systemOutputs);
} // namespace keyloom
