/*
 * Keeps the names and product ids of the models in one table, which every lookup here searches, so
 * a new row is enough for all of them to find a further model.
 */
#include "UnitModel.h"

namespace keyloom
{
namespace
{
    struct ModelInfo
    {
        UnitModel model;
        const char* name;
        int productId;
    };

    constexpr ModelInfo models[] = {
        { UnitModel::vantor, "Vantor", 156 },
        { UnitModel::surel, "Surel", 161 },
    };

    const ModelInfo& infoOf (UnitModel model)
    {
        for (const auto& info : models)
            if (info.model == model)
                return info;

        // Reached only if an enum value has no row; debug builds assert, and release builds carry
        // on with the first row.
        jassertfalse;
        return models[0];
    }
} // namespace

juce::String modelName (UnitModel model)
{
    return infoOf (model).name;
}

int productIdOf (UnitModel model)
{
    return infoOf (model).productId;
}

std::optional<UnitModel> modelOfProduct (int productId)
{
    for (const auto& info : models)
        if (info.productId == productId)
            return info.model;

    return std::nullopt;
}

std::optional<UnitModel> modelNamed (const juce::String& text)
{
    for (const auto& info : models)
        if (text.equalsIgnoreCase (info.name))
            return info.model;

    return std::nullopt;
}

// Outside normal operation the model does not affect the name, so units of different models share
// one base text. An ordinal of 1 or less adds nothing, while 2 appends " 2".
juce::String unitPortName (UnitModel model, OperatingState state, int ordinal)
{
    const juce::String base = state == OperatingState::normal ? "Orbiq " + modelName (model)
                                                              : juce::String (unitUpgradePortText);
    return ordinal > 1 ? base + " " + juce::String (ordinal) : base;
}
} // namespace keyloom
