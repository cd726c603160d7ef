/*
 * Turns what the unit sent into glowing pictures and, in learn mode, into a selection. Each batch
 * from heard lights the pictures of its controls, then its last message goes to learnFrom, which
 * brings up the right jog layer, calls the select callback and words the hint. Nothing here ends
 * learn after a selection, so the next batch selects again until setLearning or endLearn turns it
 * off.
 */
#include "UnitActivity.h"

#include "ScreenReader.h"

namespace keyloom
{

UnitActivity::UnitActivity (SurfaceSelection& surfaceShown, ActivityOverlay& overlayToDraw, std::function<void (MappableButton&)> selectControl)
    : surface (surfaceShown)
    , overlay (overlayToDraw)
    , select (std::move (selectControl))
{
}

// The overlay covers the whole view, so its coordinates are the view's.
juce::Rectangle<int> UnitActivity::areaOf (const MappableButton& picture) const
{
    return overlay.getLocalArea (&picture, picture.getLocalBounds());
}

bool UnitActivity::isLit (int controlId) const
{
    auto* picture = surface.pictureOf (controlId);
    return picture != nullptr && overlay.isLit (areaOf (*picture));
}

// The batch must not be empty, since learn reads its last element.
void UnitActivity::heard (const std::vector<UnitFollower::Heard>& heard)
{
    for (const auto& each : heard)
        for (auto id : each.controls)
            if (auto* picture = surface.pictureOf (id); picture != nullptr && picture->isVisible() && picture->getParentComponent()->isVisible())
                overlay.light (areaOf (*picture));

    // Only the last message of a burst decides what learn selects.
    if (learning)
        learnFrom (heard.back());
}

void UnitActivity::learnFrom (const UnitFollower::Heard& heard)
{
    auto what = heard.message.meaning() + " (" + heard.message.bytesText() + ")";

    if (heard.controls.empty())
    {
        overlay.setHint ("No control sends " + what + " in this mode");
        ScreenReader::announce (overlay.getHint());
        return;
    }

    // The ids come in ascending order, so the lowest one is selected when several controls send
    // the same message.
    auto id = heard.controls.front();

    // A jog id of another layer is clicked as the jog wheel's half in that layer.
    surface.showJogLayerOf (id);
    auto* picture = surface.pictureOf (id);

    if (picture != nullptr)
        select (*picture);

    if (heard.controls.size() == 1)
        overlay.setHint ("Control " + juce::String (id) + " sends " + what);
    else
        overlay.setHint (juce::String ((int) heard.controls.size()) + " controls send " + what + "; the first, control " + juce::String (id) + ", is selected");

    // Spoken after the selection, so that a jog half is described as bound in the layer set above.
    if (picture != nullptr)
        ScreenReader::announce ("Learn selected " + picture->getPlaceTitle() + ": " + picture->getSpokenValue());
}

bool UnitActivity::endLearn()
{
    if (! learning)
        return false;

    setLearning (false);
    return true;
}

void UnitActivity::setLearning (bool on)
{
    learning = on;
    // Set when learn goes off as well, which clears the text about the last control heard.
    overlay.setHint ("Press or turn a control on the unit to select it. L or Escape ends learn.");
    overlay.showLearn (on);
}

} // namespace keyloom
