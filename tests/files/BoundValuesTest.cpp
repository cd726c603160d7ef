/*
 * Checks that applyBoundValues() sets the "value" of bound controls to what the tables or the jog
 * wheel give for the current mode and jog layer. A test prepares a model, calls the function once
 * and reads the controls back. The other tests set its limits: tables and unbound controls stay as
 * they were, and a control missing from the map does not stop the rest.
 */
#include "FileTestSupport.h"

#include "BoundValues.h"

namespace keyloom
{

namespace
{
    using BoundValues = ModelTest;

    TEST_F (BoundValues, EveryBoundButtonShowsItsOwnEntryOrJogValue)
    {
        // The rows also show where a value comes from. The Logic edit appears in Logic mode alone:
        // control 41 is 50 there and 104 in Mackie. The edit of Mackie slot 89 appears at control
        // 53 in Pro Tools and UserHui too, so these modes share that entry.
        struct Case
        {
            ControlMode mode;
            int jogLayer, id, expected;
        };

        // Besides the factory tables: Logic slot 81 (control 41) holds 50, Mackie slot 89 (control 53) 77.
        const Case cases[] = {
            { ControlMode::Mackie, 0, 41, 104 }, // factory "value" 91
            { ControlMode::Mackie, 0, 48, 111 },
            { ControlMode::Mackie, 0, 53, 77 },
            { ControlMode::Mackie, 0, 64, 101 },
            { ControlMode::Mackie, 0, 86, 98 },
            { ControlMode::Mackie, 0, 87, 99 },
            { ControlMode::Mackie, 0, 88, 96 },
            { ControlMode::Mackie, 0, 89, 97 },
            { ControlMode::Mackie, 0, 73, 60 },
            { ControlMode::Mackie, 1, 73, 60 }, // the jog wheel keeps its own message in every layer
            { ControlMode::Mackie, 2, 74, 60 },
            { ControlMode::Logic, 0, 41, 50 },
            { ControlMode::UserMcp, 0, 41, 104 },
            { ControlMode::ProTools, 0, 41, 104 },
            { ControlMode::ProTools, 0, 53, 77 },
            { ControlMode::ProTools, 0, 86, 87 },
            { ControlMode::ProTools, 0, 89, 86 },
            { ControlMode::ProTools, 0, 73, 17 },
            { ControlMode::ProTools, 2, 73, 17 },
            { ControlMode::ProTools, 2, 74, 17 },
            { ControlMode::UserHui, 0, 53, 77 },
            { ControlMode::UserHui, 0, 86, 54 },
            { ControlMode::UserHui, 0, 89, 61 },
            { ControlMode::UserHui, 0, 74, 1 },
            { ControlMode::UserHui, 1, 73, 0 },
        };

        for (auto& c : cases)
        {
            SCOPED_TRACE (toText (c.mode) + ", jog layer " + juce::String (c.jogLayer) + ", control " + juce::String (c.id));
            // A new model for each row, so no value written for one mode or layer can be taken for
            // the result of another.
            auto fresh = OrbiqPlus::createDetached();
            // Both edits are made in every row, whatever its mode. In { 9, 0x90, 50, 127 } the
            // third number is the note, which the control is expected to show.
            ASSERT_TRUE (fresh->setMcpEntry (ControlMode::Logic, 81, { 9, 0x90, 50, 127 }).wasOk());
            ASSERT_TRUE (fresh->setMcpEntry (ControlMode::Mackie, 89, { 9, 0x90, 77, 127 }).wasOk());
            fresh->setCurrentMode (c.mode);
            fresh->getEditorState().jogLayer = c.jogLayer;

            applyBoundValues (*fresh);

            EXPECT_EQ ((int) fresh->getControl (c.id)["value"], c.expected);
        }
    }

    // The values come from the tables, so writing them back through the model changes no table, and
    // controls that no section rewrites keep their values.
    TEST_F (BoundValues, TheRewriteChangesNoTableAndNoOtherControl)
    {
        for (int m = 0; m < controlModeCount; ++m)
        {
            for (int layer = 0; layer < jogLayerCount; ++layer)
            {
                auto mode = static_cast<ControlMode> (m);
                SCOPED_TRACE (toText (mode) + ", jog layer " + juce::String (layer));
                auto fresh = OrbiqPlus::createDetached();
                fresh->setCurrentMode (mode);
                fresh->getEditorState().jogLayer = layer;
                // Taken after the mode and layer are set, so that nothing but the rewrite lies
                // between the two states compared.
                const ModelState before (*fresh);

                applyBoundValues (*fresh);

                EXPECT_TRUE (ModelState (*fresh).tablesEqual (before));

                for (int id = 65; id <= 85; ++id)
                {
                    // These two belong to the jog wheel and are rewritten. That leaves 19 of the
                    // 21 ids from 65 to 85 to compare.
                    if (id == 73 || id == 74)
                        continue;

                    EXPECT_EQ (fresh->getControl (id)["value"], controlById (before.modes.getChild (m), id)["value"]) << "control " << id;
                }
            }
        }
    }

    TEST_F (BoundValues, ControlsMissingFromTheMapAreSkipped)
    {
        // A juce::ValueTree refers to shared data, so removing the child here takes the control
        // out of the model's own map.
        auto controls = model->getCurrentMap().getChildWithName (MapIds::controls);
        controls.removeChild (model->getControl (41), nullptr);

        applyBoundValues (*model);

        // The rewrite must not bring the removed control back.
        EXPECT_FALSE (model->getControl (41).isValid());
        // Control 42 follows right after the gap and 86 lies far beyond it. Both get their values,
        // so the missing control is passed over and does not end the rewrite.
        EXPECT_EQ ((int) model->getControl (42)["value"], 105);
        EXPECT_EQ ((int) model->getControl (86)["value"], 98);
    }
} // namespace

} // namespace keyloom
