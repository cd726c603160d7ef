#pragma once

#include "TitledComboBox.h"

namespace keyloom
{

// The content of the "Select your device" dialog: the MIDI output ports whose names identify an
// Orbiq controller, or on request every port (on Windows a unit can appear under a generic name),
// and Connect / Cancel. Connect ends the enclosing dialog's modal state with 1, but only for a
// port that passes the name test or, with every port shown, any port; Cancel closes it (result 0).
class DeviceSelectComponent : public juce::Component, public juce::Button::Listener, public juce::ComboBox::Listener
{
public:
    // Lists the given output port names, in their order.
    explicit DeviceSelectComponent (const juce::StringArray& outputNames, bool showAll = false);

    ~DeviceSelectComponent() override;

    juce::String chosenPortName() const { return chosenName; }

    static bool isOrbiqPortName (const juce::String& name);

    // The names offered: duplicates (compared exactly) and blank names dropped, then only those
    // that pass the name test, in their order.
    static juce::StringArray candidatePorts (const juce::StringArray& outputNames);

    juce::ComboBox& getPortBox() { return portBox; }
    juce::ToggleButton& getShowAllButton() { return showAllButton; }
    juce::Label& getPrompt() { return prompt; }
    juce::TextButton& getConnectButton() { return connectButton; }
    juce::TextButton& getCancelButton() { return cancelButton; }

    void paint (juce::Graphics&) override {}
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;

private:
    // The names offered, without duplicates (compared exactly) and blank names, in their order.
    static juce::StringArray offeredPorts (const juce::StringArray& outputNames, bool all);
    void listPorts();

    juce::StringArray outputs;
    juce::Label prompt;
    TitledComboBox portBox;
    juce::ToggleButton showAllButton { "Show all ports" };
    juce::TextButton cancelButton { "Cancel" };
    juce::TextButton connectButton { "Connect" };
    juce::String chosenName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeviceSelectComponent)
};

} // namespace keyloom
