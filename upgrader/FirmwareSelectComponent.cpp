/*
 * Lets the user pick one entry of a firmware list and ends the enclosing dialog with the outcome.
 * The box's rows match the list's children by position, so the selected index leads back to an
 * entry and from there to its URL. The list must therefore keep its order while the component is
 * in use.
 */
#include "FirmwareSelectComponent.h"

#include "ChooserDialog.h"
#include "FirmwareServer.h"
#include "UpgradePrompts.h"
#include "UpgraderState.h"

namespace keyloom
{
FirmwareSelectComponent::FirmwareSelectComponent (juce::ValueTree& listToShow)
    : list (listToShow)
{
    setName ("DeviceSelectComponent");
    showChooserPrompt (*this, prompt, "Choose the firmware version to install, then click OK.");

    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    addAndMakeVisible (versionBox);
    versionBox.setTitle ("Firmware version");

    for (int i = 0; i < list.getNumChildren(); ++i)
    {
        auto entry = list.getChild (i);
        // Ids start at 1 because a ComboBox keeps 0 for no selection.
        versionBox.addItem (entry[FirmwareIndexIds::name].toString() + " V" + entry[FirmwareIndexIds::version].toString(), i + 1);
    }

    versionBox.setSelectedItemIndex (0, juce::sendNotificationAsync);

    okButton.addListener (this);
    cancelButton.addListener (this);
    versionBox.addListener (this);

    setSize (300, 200);

    // triggerClick delivers the click asynchronously, so buttonClicked runs after construction,
    // when a dialog can already surround the component.
    if (upgraderState().autoMode)
        okButton.triggerClick();
}

FirmwareSelectComponent::~FirmwareSelectComponent()
{
    versionBox.removeListener (this);
    cancelButton.removeListener (this);
    okButton.removeListener (this);
}

juce::ValueTree FirmwareSelectComponent::getSelectedEntry() const
{
    auto index = versionBox.getSelectedItemIndex();

    // An empty list gives index -1, and the invalid tree returned then makes getSelectedUrl return
    // an empty URL.
    if (index < 0 || index >= list.getNumChildren())
        return {};

    return list.getChild (index);
}

juce::URL FirmwareSelectComponent::getSelectedUrl() const
{
    auto entry = getSelectedEntry();

    if (! entry.isValid())
        return {};

    // Joined as plain text, so any slash between the parts must come from one of them.
    return juce::URL (firmwareServerBaseUrl().toString (true) + entry[FirmwareIndexIds::fw].toString());
}

void FirmwareSelectComponent::resized()
{
    layOutChooser (getLocalBounds(), prompt, versionBox, okButton, cancelButton);
}

void FirmwareSelectComponent::buttonClicked (juce::Button* button)
{
    if (button == &cancelButton)
        closeEnclosingDialog (*this);
    else if (button == &okButton)
        endEnclosingDialog (*this, 1);
}
} // namespace keyloom
