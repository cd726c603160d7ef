#include "DeviceSelectComponent.h"

#include "ChooserDialog.h"

#include "MidiPorts.h"
#include "OrbiqPortName.h"

DeviceSelectComponent::DeviceSelectComponent()
    : DeviceSelectComponent (keyloom::MidiPorts::getInstance().getOutputNames())
{
}

DeviceSelectComponent::DeviceSelectComponent (const juce::StringArray& outputNames)
{
    setName ("DeviceSelectComponent");

    addAndMakeVisible (connectButton);
    addAndMakeVisible (cancelButton);
    addAndMakeVisible (portBox);

    portBox.addItemList (candidatePorts (outputNames), 1);
    portBox.setSelectedItemIndex (0, juce::dontSendNotification);
    chosenName = portBox.getText();

    connectButton.addListener (this);
    cancelButton.addListener (this);
    portBox.addListener (this);

    setSize (300, 200);
}

DeviceSelectComponent::~DeviceSelectComponent()
{
    portBox.removeListener (this);
    cancelButton.removeListener (this);
    connectButton.removeListener (this);
}

bool DeviceSelectComponent::isOrbiqPortName (const juce::String& name) { return ::isOrbiqPortName (name); }

juce::StringArray DeviceSelectComponent::candidatePorts (const juce::StringArray& outputNames)
{
    juce::StringArray names (outputNames);
    names.removeDuplicates (false);

    juce::StringArray candidates;

    for (const auto& name : names)
        if (! name.trim().isEmpty() && isOrbiqPortName (name))
            candidates.add (name);

    return candidates;
}

void DeviceSelectComponent::resized()
{
    keyloom::layOutChooser (getLocalBounds(), portBox, connectButton, cancelButton);
}

void DeviceSelectComponent::buttonClicked (juce::Button* button)
{
    auto* dialog = findParentComponentOfClass<juce::DialogWindow>();

    if (button == &cancelButton)
    {
        if (dialog != nullptr)
            dialog->closeButtonPressed();
    }
    else if (button == &connectButton && isOrbiqPortName (portBox.getText()))
    {
        if (dialog != nullptr)
            dialog->exitModalState (1);
    }
}

void DeviceSelectComponent::comboBoxChanged (juce::ComboBox*) { chosenName = portBox.getText(); }
