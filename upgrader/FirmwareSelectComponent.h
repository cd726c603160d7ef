#pragma once

#include "TitledComboBox.h"

namespace keyloom
{
/** The content of the "Firmware Version" dialog: one item per entry of the wizard's firmware
    list, the first preselected, and OK / Cancel. OK ends the enclosing dialog's modal state with 1;
    Cancel closes it (result 0). In the wizard's auto mode OK is clicked at once. */
class FirmwareSelectComponent : public juce::Component, public juce::Button::Listener, public juce::ComboBox::Listener
{
public:
    /** list is the wizard's firmware list, shared for as long as the dialog is open. */
    explicit FirmwareSelectComponent (juce::ValueTree& list);
    ~FirmwareSelectComponent() override;

    /** The server's base URL followed by the "fw" of the selected entry; an empty URL when the
        selection is not an entry. */
    juce::URL getSelectedUrl() const;

    /** The selected entry; an invalid tree when there is none. */
    juce::ValueTree getSelectedEntry() const;

    juce::Label& getPrompt() { return prompt; }
    juce::ComboBox& getVersionBox() { return versionBox; }
    juce::TextButton& getOkButton() { return okButton; }
    juce::TextButton& getCancelButton() { return cancelButton; }

    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox*) override {}

private:
    juce::ValueTree& list;
    juce::Label prompt;
    TitledComboBox versionBox;
    juce::TextButton cancelButton { "Cancel" };
    juce::TextButton okButton { "OK" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FirmwareSelectComponent)
};
} // namespace keyloom
