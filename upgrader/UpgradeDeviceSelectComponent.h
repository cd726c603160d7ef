#pragma once

#include "ProductCatalogue.h"
#include "TitledComboBox.h"
#include "UpgradeEnvironment.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace keyloom
{
/** The system's output names, looked at again up to twice, 150 ms apart, until the port the
    chooser for product and filter would preselect is among them. It waits for a unit that is
    still appearing, so run it off the message thread. */
juce::StringArray settledOutputs (ProductId product, const juce::String& filter, const UpgradeEnvironment& environment);

/** The upgrade wizard's port chooser: the MIDI output ports, with the port the wizard expects
    preselected. Without a filter it looks for the product's unit in normal operation; with one,
    for the single port whose name contains the filter (a unit in firmware-upgrade mode). "OK" ends
    the enclosing dialog with 1, but only for a port of the expected kind. */
class UpgradeDeviceSelectComponent final : public juce::Component, public juce::Button::Listener, public juce::ComboBox::Listener
{
public:
    /** Lists outputs (the system's output names); shows "Warning: Cannot find target unit!" when
        no port is found to preselect. */
    UpgradeDeviceSelectComponent (ProductId product, const juce::String& filter, const juce::StringArray& outputs);
    ~UpgradeDeviceSelectComponent() override;

    juce::String getSelectedName() const { return selectedName; }
    int getSelectedIndex() const { return selectedIndex; }
    bool foundExpectedPort() const { return found; }

    /** Whether "OK" accepts the current selection. */
    bool isSelectionAcceptable() const;

    juce::Label& getPrompt() { return prompt; }
    juce::ComboBox& getPortBox() { return portBox; }
    juce::TextButton& getOkButton() { return okButton; }
    juce::TextButton& getCancelButton() { return cancelButton; }

    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;

private:
    const juce::String filter;
    const juce::StringArray outputs;
    juce::String selectedName;
    int selectedIndex = -1;
    bool found = false;

    juce::Label prompt;
    TitledComboBox portBox;
    juce::TextButton cancelButton { "Cancel" };
    juce::TextButton okButton { "OK" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpgradeDeviceSelectComponent)
};
} // namespace keyloom
