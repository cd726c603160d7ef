/*
 * Lets the user pick the MIDI port for a wizard step and guesses the right one beforehand.
 * settledOutputs rereads the system's names until expectedPortIndex finds a port or the tries run
 * out; the list is then handed to the constructor, which runs the same search on it. The component
 * keeps that list for its whole life, so the entries shown and the check behind "OK" refer to the
 * same ports. An accepted choice ends the enclosing dialog with 1, and in auto mode the click
 * comes from the constructor.
 */
#include "UpgradeDeviceSelectComponent.h"

#include "ChooserDialog.h"
#include "MidiPorts.h"
#include "UpgradePrompts.h"
#include "UpgraderState.h"

namespace keyloom
{
namespace
{
    // Three tries have two waits of 3 * 50 = 150 ms between them, about 300 ms at most.
    constexpr int preselectionTries = 3;
    constexpr int pausesBetweenTries = 3;
    constexpr int pauseMs = 50;

    /** The index of the port to preselect in the list the chooser shows for outputs, or -1. */
    int expectedPortIndex (ProductId product, const juce::String& filter, const juce::StringArray& outputs)
    {
        // Two matches give -1 just as none does, since the filter cannot tell them apart.
        if (filter.isNotEmpty())
            return countPortsContaining (filter, outputs) == 1 ? indexOfPortContaining (filter, outputs) : -1;

        // Without a filter a unit in normal operation is wanted, so a port in upgrade mode rules
        // out a preselection even when a product port is listed too.
        const auto count = countDevices (product, outputs);

        if (count.upgradePorts > 0 || count.productPorts == 0)
            return -1;

        const auto listed = listOutputPortDisplayNames (outputs);
        return listed.indexOf (findPortOfProduct (product, listed));
    }
} // namespace

juce::StringArray settledOutputs (ProductId product, const juce::String& filter, const UpgradeEnvironment& environment)
{
    auto outputs = environment.ports.getOutputNames();

    // The read above counts as the first try. The last list read is returned even if the port
    // never turned up.
    for (int tryNumber = 1; tryNumber < preselectionTries && expectedPortIndex (product, filter, outputs) < 0; ++tryNumber)
    {
        environment.clock.wait (pausesBetweenTries * pauseMs);
        outputs = environment.ports.getOutputNames();
    }

    return outputs;
}

UpgradeDeviceSelectComponent::UpgradeDeviceSelectComponent (ProductId product, const juce::String& filterText, const juce::StringArray& outputsToList)
    : filter (filterText)
    , outputs (outputsToList)
{
    setName ("DeviceSelectComponent");
    showChooserPrompt (*this,
                       prompt,
                       filter.isEmpty() ? "Choose the MIDI port of the " + productDisplayName (product) + " to upgrade, then click OK."
                                        : "Choose \"" + juce::String (upgradeDisplayName) + "\", the unit waiting in firmware-upgrade mode, then click OK.");

    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    addAndMakeVisible (portBox);
    portBox.setTitle ("MIDI port");

    // The index found is that of the entry shown: both come from the same list.
    portBox.addItemList (listOutputPortDisplayNames (outputs), 1);
    const auto expected = expectedPortIndex (product, filter, outputs);
    found = expected >= 0;

    if (! found)
        upgradePrompts().inform (juce::MessageBoxIconType::NoIcon, {}, "Warning: Cannot find target unit!");

    // No notification is sent, so comboBoxChanged does not run and selectedName has to be read
    // here.
    portBox.setSelectedItemIndex (found ? expected : 0, juce::dontSendNotification);
    selectedName = portBox.getText();

    okButton.addListener (this);
    portBox.addListener (this);
    cancelButton.addListener (this);

    setSize (300, 200);

    // triggerClick posts the click instead of running it, so buttonClicked comes after
    // construction, when an enclosing dialog can be found.
    if (found && upgraderState().autoMode)
        okButton.triggerClick();
}

UpgradeDeviceSelectComponent::~UpgradeDeviceSelectComponent()
{
    cancelButton.removeListener (this);
    portBox.removeListener (this);
    okButton.removeListener (this);
}

bool UpgradeDeviceSelectComponent::isSelectionAcceptable() const
{
    const auto port = portForDisplayName (portBox.getText(), outputs);

    // With a filter the port must be in upgrade mode. Without one it must be a unit's port, though
    // test mode takes any port that is not excluded.
    if (filter.isNotEmpty())
        return isUpgradeModePort (port, upgraderState().developerTestMode());

    return upgraderState().testMode ? ! isExcludedPort (port) : isUnitPort (port);
}

void UpgradeDeviceSelectComponent::resized()
{
    layOutChooser (getLocalBounds(), prompt, portBox, okButton, cancelButton);
}

void UpgradeDeviceSelectComponent::buttonClicked (juce::Button* button)
{
    // "OK" on an unacceptable port does nothing: the dialog stays open for another choice.
    if (button == &cancelButton)
        closeEnclosingDialog (*this);
    else if (button == &okButton && isSelectionAcceptable())
        endEnclosingDialog (*this, 1);
}

void UpgradeDeviceSelectComponent::comboBoxChanged (juce::ComboBox*)
{
    selectedName = portBox.getText();
    selectedIndex = portBox.getSelectedItemIndex();
}
} // namespace keyloom
