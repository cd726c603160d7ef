#pragma once

#include "ActivityOverlay.h"
#include "SurfaceSelection.h"
#include "UnitFollower.h"

#include <functional>

namespace keyloom
{

// What the unit's messages do to the view: the pictures of the controls that sent them glow, and
// while learn is on, the last message selects the control that sends it, as a click would, with
// a hint that says which control that is.
class UnitActivity
{
public:
    UnitActivity (SurfaceSelection& surface, ActivityOverlay& overlay, std::function<void (MappableButton&)> select);

    // Called with what the unit sent, oldest first.
    void heard (const std::vector<UnitFollower::Heard>& heard);

    void setLearning (bool on);
    bool isLearning() const { return learning; }

    // What Escape does before it may quit: ends learn; false when learn was off.
    bool endLearn();

    // Whether the control's picture glows from a message the unit just sent.
    bool isLit (int controlId) const;

private:
    void learnFrom (const UnitFollower::Heard& heard);
    juce::Rectangle<int> areaOf (const MappableButton& picture) const;

    SurfaceSelection& surface;
    ActivityOverlay& overlay;
    std::function<void (MappableButton&)> select;
    bool learning = false;

    JUCE_DECLARE_NON_COPYABLE (UnitActivity)
};

} // namespace keyloom
