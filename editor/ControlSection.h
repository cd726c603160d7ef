#pragma once

#include "MappableButton.h"

#include <array>
#include <memory>
#include <vector>

namespace keyloom
{

// The master unit's own controls: the master fader and its buttons, transport and navigation
// buttons, the jog wheel and its two layer buttons. Clicks go to the main view, which listens to
// every button; this section only lays out and binds.
class ControlSection : public juce::Component, public juce::Button::Listener
{
public:
    explicit ControlSection (OrbiqPlus& model);
    ~ControlSection() override;

    // Binds every button to its control in the current map. The jog wheel's two halves stand for
    // the jog ids of the active jog layer (see bindJogPair).
    void bindControls();

    // Binds the jog halves to jogIds[jogLayer]. In the user modes they take the kind of those ids;
    // elsewhere they stay jog-wheel controls that show the layer's messages.
    void bindJogPair();

    // Every button, in the order they were added.
    std::vector<MappableButton*> getButtons() const;

    std::array<MappableButton*, 2> jogPair;
    std::array<MappableButton*, 2> layerButtons;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void buttonClicked (juce::Button*) override {}

private:
    MappableButton* buttonNumbered (int number) const;
    juce::Label* labelNumbered (int number) const;

    OrbiqPlus& model;

    // By their number in the layout table, 1..38; each holds a label or a button.
    std::vector<std::unique_ptr<juce::Label>> labels;
    std::vector<std::unique_ptr<MappableButton>> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlSection)
};

} // namespace keyloom
