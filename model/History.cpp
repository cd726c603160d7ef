#include "OrbiqPlusImpl.h"

namespace keyloom
{

namespace
{
    // The part of a step the value tree does not record itself: the table bytes it changed, and where
    // it took place. Added last to the step's transaction, so it is undone first and redone last.
    class TablesAndPlace : public juce::UndoableAction
    {
    public:
        TablesAndPlace (OrbiqPlus::Impl& modelState, std::vector<TableByteChange> changedBytes, OrbiqPlus::StepPlace stepPlace)
            : state (modelState)
            , changes (std::move (changedBytes))
            , place (stepPlace)
        {
            changes.shrink_to_fit();
        }

        bool perform() override { return restore (&TableByteChange::after); }
        bool undo() override { return restore (&TableByteChange::before); }
        int getSizeInUnits() override { return (int) (sizeof (*this) + changes.size() * sizeof (TableByteChange)); }

    private:
        bool restore (std::uint8_t TableByteChange::*side)
        {
            if (! changes.empty())
            {
                auto bytes = readTableBytes (state);

                for (const auto& change : changes)
                    bytes[change.offset] = change.*side;

                writeTableBytes (state, bytes);
            }

            state.revisited = place;
            return true;
        }

        OrbiqPlus::Impl& state;
        std::vector<TableByteChange> changes;
        OrbiqPlus::StepPlace place;
    };
} // namespace

OrbiqPlus::ScopedStep::ScopedStep (OrbiqPlus& modelToRecord, int controlId)
    : model (modelToRecord)
{
    auto& impl = *model.impl;
    jassert (! impl.history.isPerformingUndoRedo());

    if (impl.openSteps++ > 0)
        return;

    impl.history.beginNewTransaction();
    impl.recorder = &impl.history;
    impl.stepControlId = controlId;
    impl.tablesAtStepStart = readTableBytes (impl);
}

OrbiqPlus::ScopedStep::~ScopedStep()
{
    auto& impl = *model.impl;

    if (--impl.openSteps > 0)
        return;

    impl.recorder = nullptr;
    auto changes = changesBetween (impl.tablesAtStepStart, readTableBytes (impl));

    if (changes.empty() && impl.history.getNumActionsInCurrentTransaction() == 0)
        return;

    impl.history.perform (new TablesAndPlace (impl, std::move (changes), { model.getCurrentMode(), impl.stepControlId }));

    // The steps that could have been redone back to the kept point are gone.
    if (impl.stepsDoneWhenKept > impl.stepsDone)
        impl.stepsDoneWhenKept = -1;

    ++impl.stepsDone;
}

std::optional<OrbiqPlus::StepPlace> OrbiqPlus::undo()
{
    const auto moved = impl->history.undo();
    impl->stepsDone -= moved ? 1 : 0;
    return revisit (moved);
}

std::optional<OrbiqPlus::StepPlace> OrbiqPlus::redo()
{
    const auto moved = impl->history.redo();
    impl->stepsDone += moved ? 1 : 0;
    return revisit (moved);
}

bool OrbiqPlus::hasUnkeptEdits() const { return impl->stepsDone != impl->stepsDoneWhenKept; }
void OrbiqPlus::markEditsKept() { impl->stepsDoneWhenKept = impl->stepsDone; }
bool OrbiqPlus::canUndo() const { return impl->history.canUndo(); }
bool OrbiqPlus::canRedo() const { return impl->history.canRedo(); }

// The step's changes are back; a load's map may have left the tree or come back, so the current
// map is looked up again.
std::optional<OrbiqPlus::StepPlace> OrbiqPlus::revisit (bool moved)
{
    jassert (impl->openSteps == 0);

    if (! moved)
        return std::nullopt;

    setCurrentMode (impl->revisited.mode);
    refreshProtocol();
    return impl->revisited;
}

void OrbiqPlus::replaceMap (juce::ValueTree map)
{
    auto mode = modeOfMap (map);
    auto old = impl->modesTree.getChildWithProperty (MapIds::mode, toText (mode));
    auto index = impl->modesTree.indexOf (old);

    impl->modesTree.removeChild (old, impl->recorder);
    impl->modesTree.addChild (map, index, impl->recorder);
    setCurrentMode (mode);
}

} // namespace keyloom
