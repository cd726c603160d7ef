#pragma once

#include "MappableButton.h"
#include "SurfaceGeometry.h"

#include <array>
#include <memory>
#include <vector>

namespace keyloom
{

// The eight channel strips of the surface: knob and knob push, select, mute, solo, rec, fader and
// touch, each a MappableButton whose caption shows in a label beside it. Clicks go to the main
// view, which listens to every button; this section only lays out and binds.
class MixerSection : public juce::Component, public juce::Button::Listener
{
public:
    static constexpr int stripCount = SurfaceGeometry::stripCount;

    explicit MixerSection (OrbiqPlus& model);
    ~MixerSection() override;

    // Binds every button to its control in the current map.
    void bindControls();

    void paint (juce::Graphics&) override {}
    void resized() override;
    void buttonClicked (juce::Button*) override {}

    // The rows of a strip, top to bottom.
    using Row = SurfaceGeometry::StripRow;
    static constexpr int rowCount = SurfaceGeometry::stripRowCount;

    // The child of a row in a strip (1..8); the other kind of child is null.
    MappableButton* buttonAt (Row row, int strip) const;
    juce::Label* labelAt (Row row, int strip) const;

    // Every button, row by row.
    std::vector<MappableButton*> getButtons() const;

private:
    struct Place
    {
        Row row;
        int strip;
    };

    static std::vector<Place> labelOrder();
    static std::vector<Place> buttonOrder();

    OrbiqPlus& model;
    std::array<std::array<std::unique_ptr<juce::Label>, stripCount>, rowCount> labels;
    std::array<std::array<std::unique_ptr<MappableButton>, stripCount>, rowCount> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerSection)
};

} // namespace keyloom
