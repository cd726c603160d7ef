#include "UpgradeDeviceSelectComponent.h"

#include "ChooserDialog.h"
#include "MidiPorts.h"
#include "UpgradePrompts.h"
#include "UpgraderState.h"

namespace corvane
{
namespace
{
    constexpr int preselectionTries = 3;
    constexpr int pausesBetweenTries = 3;
    constexpr int pauseMs = 50;
} // namespace

DeviceSelectComponent::DeviceSelectComponent (ProductId productToFind, const juce::String& filterText, const UpgradeEnvironment& environmentToUse)
    : filter (filterText)
    , product (productToFind)
    , environment (environmentToUse)
{
    setName ("DeviceSelectComponent");

    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    addAndMakeVisible (portBox);

    int expected = -1;

    // Each try shows the list it looks at, so that the index found is that of the entry shown.
    for (int tryNumber = 0; tryNumber < preselectionTries && expected < 0; ++tryNumber)
    {
        if (tryNumber > 0)
            for (int pause = 0; pause < pausesBetweenTries; ++pause)
                environment.clock.pump (pauseMs);

        const auto outputs = environment.ports.getOutputNames();
        portBox.clear (juce::dontSendNotification);
        portBox.addItemList (listOutputPortDisplayNames (outputs), 1);
        expected = findExpectedPort (outputs);
    }

    found = expected >= 0;

    if (! found)
        upgradePrompts().inform (juce::MessageBoxIconType::NoIcon, {}, "Warning: Cannot find target unit!");

    portBox.setSelectedItemIndex (found ? expected : 0, juce::dontSendNotification);
    selectedName = portBox.getText();

    okButton.addListener (this);
    portBox.addListener (this);
    cancelButton.addListener (this);

    setSize (300, 200);

    if (found && upgraderState().autoMode)
        okButton.triggerClick();
}

DeviceSelectComponent::~DeviceSelectComponent()
{
    cancelButton.removeListener (this);
    portBox.removeListener (this);
    okButton.removeListener (this);
}

int DeviceSelectComponent::findExpectedPort (const juce::StringArray& outputs) const
{
    if (filter.isNotEmpty())
        return countPortsContaining (filter, outputs) == 1 ? indexOfPortContaining (filter, outputs) : -1;

    const auto count = countDevices (product, outputs);

    if (count.upgradePorts > 0 || count.productPorts == 0)
        return -1;

    juce::StringArray listed;

    for (int i = 0; i < portBox.getNumItems(); ++i)
        listed.add (portBox.getItemText (i));

    return listed.indexOf (findPortOfProduct (product, listed));
}

bool DeviceSelectComponent::isSelectionAcceptable() const
{
    const auto port = portForDisplayName (portBox.getText(), environment.ports.getOutputNames());

    if (filter.isNotEmpty())
        return isUpgradeModePort (port, upgraderState().developerTestMode());

    return upgraderState().testMode ? ! isExcludedPort (port) : isUnitPort (port);
}

void DeviceSelectComponent::resized()
{
    keyloom::layOutChooser (getLocalBounds(), portBox, okButton, cancelButton);
}

void DeviceSelectComponent::buttonClicked (juce::Button* button)
{
    if (button == &cancelButton)
        closeEnclosingDialog (*this);
    else if (button == &okButton && isSelectionAcceptable())
        endEnclosingDialog (*this, 1);
}

void DeviceSelectComponent::comboBoxChanged (juce::ComboBox*)
{
    selectedName = portBox.getText();
    selectedIndex = portBox.getSelectedItemIndex();
}
} // namespace corvane
