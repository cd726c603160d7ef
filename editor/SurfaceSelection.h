#pragma once

#include "ControlSection.h"
#include "MixerSection.h"

#include <vector>

namespace keyloom
{

// The surface's two sections as one picture of controls: which control is selected, the jog
// wheel's layer and direction (kept in the model's editor state), and which button pictures a
// control id. The selected control is the button whose toggle state is on; only this class sets
// toggle states.
class SurfaceSelection
{
public:
    explicit SurfaceSelection (OrbiqPlus& model);

    MixerSection& getMixerSection() { return mixerSection; }
    ControlSection& getControlSection() { return controlSection; }

    // Every button of both sections, the mixer's first.
    const std::vector<MappableButton*>& getButtons() const { return buttons; }

    // Binds every button to its control in the current map, in the current jog layer.
    void bindControls();

    MappableButton* selected() const;
    void clear();

    // Selects a clicked button and returns the control the message boxes show: a layer button
    // turns its jog layer on or off and a jog half picks its direction, and both show the jog
    // half of that layer and direction.
    MappableButton& select (MappableButton& clicked);

    // The button bound to a control id; null for 0 or an id no button is bound to.
    MappableButton* buttonOf (int controlId) const;

    // As buttonOf, but the jog wheel's halves stand for the jog ids of every layer.
    MappableButton* pictureOf (int controlId) const;

    // For a jog id, makes its layer the current one and binds the jog halves to it.
    void showJogLayerOf (int controlId);

    int getJogLayer() const { return state.jogLayer; }

    // Keyboard moves between the controls by their places on the unit: left and right along a
    // row and across strips, up and down between the rows of a strip (into the other column of the
    // strip where its own column ends). Null where no shown control lies that way.
    enum class Move
    {
        left,
        right,
        up,
        down
    };

    MappableButton* neighbour (const MappableButton& from, Move move) const;

    // Gives a control the keyboard focus and remembers it as the place Tab returns to.
    void focus (MappableButton& control);

    // Where Tab enters the surface: the control last focused there while it is shown, else the
    // selected control, else the first strip's knob.
    MappableButton& entryControl() const;

    // The other half of the jog wheel, which takes the same channel, message and rotation as the
    // edited half in jog layer 0; null where that does not apply.
    MappableButton* jogPartner (const MappableButton& control) const;

private:
    MappableButton& showJogHalf();
    MappableButton* shownAt (int row, int column) const;

    EditorState& state;
    MixerSection mixerSection;
    ControlSection controlSection;
    std::vector<MappableButton*> buttons;
    juce::Component::SafePointer<MappableButton> lastFocused;

    JUCE_DECLARE_NON_COPYABLE (SurfaceSelection)
};

} // namespace keyloom
