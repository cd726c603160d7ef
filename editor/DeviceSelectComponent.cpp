/*
 * Fills a port box from the output names it was given, keeps the chosen name in step with the box,
 * and ends the enclosing dialog on Connect or Cancel. The list is rebuilt from the same stored
 * names whenever the toggle changes, so a port plugged in meanwhile does not appear.
 */
#include "DeviceSelectComponent.h"

#include "ChooserDialog.h"

#include "OrbiqPortName.h"

namespace keyloom
{

DeviceSelectComponent::DeviceSelectComponent (const juce::StringArray& outputNames, bool showAll)
    : outputs (outputNames)
{
    setName ("DeviceSelectComponent");
    showChooserPrompt (*this, prompt, "Choose the MIDI port of your Orbiq unit, then click Connect.");

    addAndMakeVisible (connectButton);
    addAndMakeVisible (cancelButton);
    addAndMakeVisible (portBox);
    portBox.setTitle ("MIDI port");
    addAndMakeVisible (showAllButton);

    showAllButton.setToggleState (showAll, juce::dontSendNotification);
    // Needs the toggle state set just above, because the filter reads it.
    listPorts();

    connectButton.addListener (this);
    cancelButton.addListener (this);
    showAllButton.addListener (this);
    portBox.addListener (this);

    setSize (300, 200);
}

DeviceSelectComponent::~DeviceSelectComponent()
{
    portBox.removeListener (this);
    showAllButton.removeListener (this);
    cancelButton.removeListener (this);
    connectButton.removeListener (this);
}

bool DeviceSelectComponent::isOrbiqPortName (const juce::String& name) { return keyloom::isOrbiqPortName (name); }

juce::StringArray DeviceSelectComponent::candidatePorts (const juce::StringArray& outputNames) { return offeredPorts (outputNames, false); }

juce::StringArray DeviceSelectComponent::offeredPorts (const juce::StringArray& outputNames, bool all)
{
    juce::StringArray names (outputNames);
    // False makes the comparison case-sensitive, so two names that differ only in case both stay.
    names.removeDuplicates (false);

    juce::StringArray offered;

    for (const auto& name : names)
        if (! name.trim().isEmpty() && (all || isOrbiqPortName (name)))
            offered.add (name);

    return offered;
}

void DeviceSelectComponent::listPorts()
{
    portBox.clear (juce::dontSendNotification);
    // Item ids start at 1 because a combo box keeps 0 for no selection.
    portBox.addItemList (offeredPorts (outputs, showAllButton.getToggleState()), 1);
    portBox.setSelectedItemIndex (0, juce::dontSendNotification);
    // The selection was made without notification, so comboBoxChanged does not run and the name is
    // taken here. With no ports it is empty, and Connect then does nothing.
    chosenName = portBox.getText();
}

void DeviceSelectComponent::resized()
{
    layOutChooser (getLocalBounds(), prompt, portBox, connectButton, cancelButton);
    // Takes its place from the port box, so the chooser has to be laid out first.
    showAllButton.setBounds (portBox.getBounds().translated (0, portBox.getHeight() + 8));
}

void DeviceSelectComponent::buttonClicked (juce::Button* button)
{
    auto* dialog = findParentComponentOfClass<juce::DialogWindow>();

    if (button == &showAllButton)
    {
        listPorts();
    }
    else if (button == &cancelButton)
    {
        if (dialog != nullptr)
            dialog->closeButtonPressed();
    }
    else if (button == &connectButton && chosenName.isNotEmpty() && (showAllButton.getToggleState() || isOrbiqPortName (chosenName)))
    {
        if (dialog != nullptr)
            dialog->exitModalState (1);
    }
}

void DeviceSelectComponent::comboBoxChanged (juce::ComboBox*) { chosenName = portBox.getText(); }

} // namespace keyloom
