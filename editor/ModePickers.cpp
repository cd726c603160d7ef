/*
 * Fills the mode and protocol pickers and translates between their items and the model's modes,
 * with one item shared by the user modes.
 */
#include "ModePickers.h"

namespace keyloom
{

namespace
{
    juce::String numbered (int number, const juce::String& text) { return juce::String (number) + ") " + text; }

    constexpr int userItemIndex = 3;
} // namespace

CtPtclComboBox::CtPtclComboBox (const OrbiqPlus& model)
{
    const char* protocolNames[] = { "MCP", "HUI" };

    for (int i = 0; i < 2; ++i)
        addItem (numbered (i + 1, protocolNames[i]), i + 1);

    setSelectedItemIndex (model.getProtocol(), juce::dontSendNotification);
    setEnabled (isUserMode (model.getCurrentMode()));
}

CtModeComboBox::CtModeComboBox (const OrbiqPlus& modelToShow)
    : model (modelToShow)
{
    for (int i = 0; i <= userItemIndex; ++i)
        addItem (numbered (i + 1, displayName (static_cast<ControlMode> (i))), i + 1);

    showMode (model.getCurrentMode());
}

void CtModeComboBox::showMode (ControlMode mode)
{
    // A mode value above 3 is capped to 3, the shared user item.
    setSelectedItemIndex (juce::jmin (static_cast<int> (mode), userItemIndex), juce::dontSendNotification);
}

ControlMode CtModeComboBox::selectedMode() const
{
    auto index = getSelectedItemIndex();

    // With nothing selected the index is -1, which jmax raises to 0, the first mode.
    if (index < userItemIndex)
        return static_cast<ControlMode> (juce::jmax (0, index));

    // The user item doesn't say which protocol is meant, so the last one used decides.
    return model.getEditorState().lastUserProtocol == ControlProtocol::Hui ? ControlMode::UserHui : ControlMode::UserMcp;
}

} // namespace keyloom
