/*
 * Answers questions about products by searching constant tables, and sorts MIDI port names by the
 * text in them. Facts that belong to a product come through rowOf, with a fallback for codes that
 * have no row. Display names and port detection instead use the tables of the edition in force,
 * one value shared by the whole process, so selectCatalogueEdition has to run before the lookups
 * that depend on it. The output-port functions that deal in positions build on listOutputPorts,
 * whose order must stay the same between them.
 */
#include "ProductCatalogue.h"

#include <atomic>
#include <initializer_list>

namespace keyloom
{
namespace
{
    // What every code not listed below gets.
    constexpr auto defaultByte7 = (juce::uint8) 0x7f;
    constexpr auto defaultEraseMode = (juce::uint8) 0x70;
    constexpr const char* defaultIndexPath = "firmware.xml";
    constexpr const char* unknownName = "Unknown";

    struct ProductRow
    {
        ProductId product;
        int enterModeCode;
        EnterCommandForm enterForm;
        // The byte at index 7, counted from 0, of the nine-byte enter command: F0 1D 03 hi lo 00
        // 7F b7 F7.
        juce::uint8 byte7;
        juce::uint8 eraseMode;
        const char* indexPath;
        // The list does not own its strings' array; that array lives as long as the table because
        // the rows are brace-initialised in place at namespace scope.
        std::initializer_list<const char*> filePatterns;
    };

    const ProductRow products[] = {
        { vantorProduct, vantorProduct, EnterCommandForm::nineByte, 0x7f, 0x70, "firmware.xml", { "*vantor_*" } },
        { surelProduct, surelProduct, EnterCommandForm::nineByte, 0x7f, 0x70, "firmware.xml", { "*surel_*" } },
    };

    struct ProductName
    {
        ProductId product;
        const char* name;
    };

    constexpr ProductName normalNames[] = {
        { vantorProduct, "Vantor" },
        { surelProduct, "Surel" },
    };

    // The special edition's products are none of ours, so its tables stay empty here.
    constexpr std::initializer_list<ProductName> specialNames {};
    constexpr std::initializer_list<ProductId> specialEditionProducts {};

    struct PortPattern
    {
        const char* pattern;
        ProductId product;
    };

    // Tested in order: a pattern that also matches the names of a later row must come first.
    constexpr PortPattern normalPortPatterns[] = {
        { "*vantor*", vantorProduct },
        { "*surel*", surelProduct },
    };

    constexpr std::initializer_list<PortPattern> specialPortPatterns {};

    // Atomic so that threads may look up names while another selects an edition. Two lookups in a
    // row can still see different editions if a selection falls between them.
    std::atomic<CatalogueEdition> edition { CatalogueEdition::normal };

    // Returns a pointer into the static table, which stays valid for the whole run, or nullptr for
    // a code without a row; callers choose their own fallback.
    const ProductRow* rowOf (ProductId product)
    {
        for (const auto& row : products)
            if (row.product == product)
                return &row;

        return nullptr;
    }

    template <typename Rows>
    juce::String nameIn (const Rows& rows, ProductId product)
    {
        for (const auto& row : rows)
            if (row.product == product)
                return row.name;

        return unknownName;
    }

    // The first matching row wins: "surel midi 2" fails "*vantor*", matches "*surel*" and gives
    // 161.
    template <typename Rows>
    ProductId detectIn (const Rows& rows, const juce::String& name)
    {
        for (const auto& row : rows)
            if (name.matchesWildcard (row.pattern, true))
                return row.product;

        return unknownProduct;
    }

    // The system's order kept; only the first of equal names stays.
    juce::StringArray withoutDuplicatesAndBlanks (const juce::StringArray& names)
    {
        juce::StringArray result;

        // Trimming only decides whether a name is blank. The name is kept exactly as listed,
        // because an output is opened by its exact name.
        for (const auto& name : names)
            if (name.trim().isNotEmpty() && ! result.contains (name))
                result.add (name);

        return result;
    }
} // namespace

// While specialEditionProducts is empty this is false for every code, so selectCatalogueEdition
// chooses the normal edition.
bool isSpecialEditionProduct (ProductId product)
{
    for (auto special : specialEditionProducts)
        if (special == product)
            return true;

    return false;
}

void selectCatalogueEdition (ProductId wizardProduct)
{
    edition = isSpecialEditionProduct (wizardProduct) ? CatalogueEdition::special : CatalogueEdition::normal;
}

CatalogueEdition currentCatalogueEdition()
{
    return edition;
}

juce::String productDisplayName (ProductId product)
{
    // The edition is read once per call, so one lookup never mixes the tables of two editions.
    return edition == CatalogueEdition::special ? nameIn (specialNames, product) : nameIn (normalNames, product);
}

ProductId detectProduct (const juce::String& portName)
{
    const auto name = portName.toLowerCase().trim();
    return edition == CatalogueEdition::special ? detectIn (specialPortPatterns, name) : detectIn (normalPortPatterns, name);
}

bool firmwareFileMatchesProduct (const juce::String& fileName, ProductId product)
{
    const auto* row = rowOf (product);

    // A product without a row or without patterns sets no condition on the file name, so any name
    // passes.
    if (row == nullptr || row->filePatterns.size() == 0)
        return true;

    for (const auto* pattern : row->filePatterns)
        if (fileName.matchesWildcard (pattern, true))
            return true;

    return false;
}

juce::String firmwareFileNames (ProductId product)
{
    juce::StringArray patterns;

    if (const auto* row = rowOf (product))
        for (const auto* pattern : row->filePatterns)
            patterns.add (pattern);

    // Two patterns would read as "*a_*" or "*b_*" with the word between them; no row or no
    // patterns gives an empty string.
    return patterns.joinIntoString (" or ");
}

int enterModeCode (ProductId product)
{
    const auto* row = rowOf (product);
    // A code without a row is used as its own enter-mode code, so 170 gives 170.
    return row != nullptr ? row->enterModeCode : product;
}

EnterCommandForm enterCommandForm (ProductId product)
{
    const auto* row = rowOf (product);
    return row != nullptr ? row->enterForm : EnterCommandForm::nineByte;
}

juce::uint8 enterCommandByte7 (ProductId product)
{
    const auto* row = rowOf (product);
    return row != nullptr ? row->byte7 : defaultByte7;
}

juce::uint8 eraseModeByte (ProductId product)
{
    const auto* row = rowOf (product);
    return row != nullptr ? row->eraseMode : defaultEraseMode;
}

juce::String firmwareIndexPath (ProductId product)
{
    const auto* row = rowOf (product);
    return row != nullptr ? row->indexPath : defaultIndexPath;
}

bool isExcludedPort (const juce::String& portName)
{
    return portName.containsIgnoreCase (excludedPortWord);
}

bool isUnitPort (const juce::String& portName)
{
    return ! isExcludedPort (portName) && ! portName.containsIgnoreCase (upgradePortText);
}

bool isUpgradeModePort (const juce::String& portName, bool developerTestMode)
{
    // Trimming matters because the test pattern begins with its first word: " Corvane USB Midi 1"
    // matches only once the leading blank is gone.
    return portName.containsIgnoreCase (upgradePortText)
           || (developerTestMode && portName.toLowerCase().trim().matchesWildcard (testPortPattern, true));
}

juce::String portDisplayName (const juce::String& portName)
{
    return portName.containsIgnoreCase (upgradePortText) ? juce::String (upgradeDisplayName) : portName;
}

// Positions in this list serve as indices for the display names, portForDisplayName and
// indexOfPortContaining, so a change to its filter or order shifts all of them together.
juce::StringArray listOutputPorts (const juce::StringArray& systemOutputs)
{
    juce::StringArray result;

    for (const auto& name : withoutDuplicatesAndBlanks (systemOutputs))
        if (! isExcludedPort (name))
            result.add (name);

    return result;
}

juce::StringArray listOutputPortDisplayNames (const juce::StringArray& systemOutputs)
{
    juce::StringArray result;

    // One entry per port in the same order, without removing equal texts: two differently named
    // upgrade ports both show the same display name.
    for (const auto& name : listOutputPorts (systemOutputs))
        result.add (portDisplayName (name));

    return result;
}

juce::String portForDisplayName (const juce::String& displayName, const juce::StringArray& systemOutputs)
{
    if (! displayName.containsIgnoreCase (upgradePortText))
        return displayName;

    // The index found among the display names is used in listOutputPorts, which works because both
    // lists run in parallel. For the outputs "Surel" and "Corvane firmware upgrade" the upgrade
    // display name is at 1, which gives the second port. If several upgrade ports share the
    // display name, the first one is returned.
    const auto index = listOutputPortDisplayNames (systemOutputs).indexOf (displayName);
    return index >= 0 ? listOutputPorts (systemOutputs)[index] : juce::String();
}

juce::StringArray listUnitInputs (const juce::StringArray& systemInputs, bool includeAll)
{
    juce::StringArray result;

    for (const auto& name : withoutDuplicatesAndBlanks (systemInputs))
        if (includeAll ? ! isExcludedPort (name) : isUnitPort (name))
            result.add (name);

    return result;
}

// Counts the unfiltered names, so two units that show the same port name count as two.
int countPortsContaining (const juce::String& text, const juce::StringArray& systemOutputs)
{
    int count = 0;

    for (const auto& name : systemOutputs)
        if (name.contains (text))
            ++count;

    return count;
}

int indexOfPortContaining (const juce::String& text, const juce::StringArray& systemOutputs)
{
    // The index refers to the filtered list, not the system's: with "Microsoft GS" before "Surel",
    // "Surel" is at 0.
    const auto ports = listOutputPorts (systemOutputs);

    for (int i = 0; i < ports.size(); ++i)
        if (ports[i].contains (text))
            return i;

    return -1;
}

juce::String findPortOfProduct (ProductId product, const juce::StringArray& names)
{
    // Asking for unknownProduct returns the first name that no pattern recognises, since
    // detectProduct gives that code for it.
    for (const auto& name : names)
        if (detectProduct (name) == product)
            return name;

    return {};
}

DeviceCount countDevices (ProductId product, const juce::StringArray& systemOutputs)
{
    DeviceCount count;

    // The two tests are independent, so one name can raise both counts. Duplicates are not removed
    // here, which lets equal names from several units count separately.
    for (const auto& name : systemOutputs)
    {
        if (name.contains (upgradePortText))
            ++count.upgradePorts;

        if (detectProduct (name) == product)
            ++count.productPorts;
    }

    return count;
}
} // namespace keyloom
