/*
 * Checks the factory content of the model, what a reset restores, and the helpers that find maps
 * and controls in its tree. The tree holds one map for each mode, and each map holds the
 * properties of 89 controls, while the byte tables and the knob memory live beside the tree. A
 * reset therefore has two effects, on the nodes of the map passed in and on the tables that go
 * with its mode, and the tests look at both. They edit first, then reset one map and compare with
 * a new model or with default-constructed tables.
 */
#include "ModelTestSupport.h"

#include "MapTree.h"

namespace keyloom
{

namespace
{
    using FactoryMaps = ModelTest;

    // Returns the names in their stored order. StringArray compares item by item, so the tests
    // that use this also fix the order of the properties.
    juce::StringArray propertyNames (const juce::ValueTree& tree)
    {
        juce::StringArray names;

        for (int i = 0; i < tree.getNumProperties(); ++i)
            names.add (tree.getPropertyName (i).toString());

        return names;
    }

    TEST_F (FactoryMaps, AFreshModelHoldsFiveMapsOf89ControlsInOrder)
    {
        auto modes = model->getModesTree();
        ASSERT_TRUE (modes.hasType (MapIds::modes));
        EXPECT_EQ (propertyNames (modes), juce::StringArray ("current"));
        EXPECT_EQ (modes["current"].toString(), "mackie");

        const std::tuple<const char*, const char*, int> maps[] = {
            { "mackie", "Mackie", 0 },
            { "logic", "Logic Pro", 0 },
            { "pro-tools", "Pro Tools", 1 },
            { "usrdef-mcp", "User Define", 0 },
            { "usrdef-hui", "User Define", 1 },
        };

        ASSERT_EQ (modes.getNumChildren(), 5);

        const juce::StringArray controlProperties { "id", "kind", "type", "chan", "value", "value1", "value2", "velo" };

        // The position of a map equals the numeric value of its mode, which mapOf below relies on.
        for (int m = 0; m < 5; ++m)
        {
            auto map = modes.getChild (m);
            auto& [mode, name, protocol] = maps[m];
            SCOPED_TRACE (mode);

            EXPECT_TRUE (map.hasType (MapIds::map));
            EXPECT_EQ (propertyNames (map), juce::StringArray ("mode", "name", "protocol"));
            EXPECT_EQ (map["mode"].toString(), mode);
            EXPECT_EQ (map["name"].toString(), name);
            EXPECT_EQ ((int) map["protocol"], protocol);
            ASSERT_EQ (map.getNumChildren(), 1);

            auto controls = map.getChild (0);
            EXPECT_TRUE (controls.hasType (MapIds::controls));
            ASSERT_EQ (controls.getNumChildren(), 89);

            for (int i = 0; i < 89; ++i)
            {
                auto c = controls.getChild (i);
                EXPECT_TRUE (c.hasType (MapIds::control));
                // Ids start at 1, so the control at position 0 has id 1 and the one at position 88
                // has id 89.
                EXPECT_EQ ((int) c["id"], i + 1);
                EXPECT_EQ (c["kind"].toString(), toText (kindOfId (i + 1)));
                EXPECT_EQ (propertyNames (c), controlProperties) << "control " << i + 1;
            }
        }

        // The == of ValueTree is true only for handles to the same node, so this shows that the
        // current map is the child itself and not an equal copy.
        EXPECT_TRUE (model->getCurrentMap() == modes.getChild (0));
        EXPECT_EQ (model->getCurrentMode(), ControlMode::Mackie);
        EXPECT_EQ (model->getProtocol(), 0);
    }

    struct DefaultsCase
    {
        ControlMode mode;
        int id;
        const char* type;
        int chan, value, value1, value2, velo;
    };

    // If the id were not in the map, the control would be an invalid tree whose properties read as
    // an empty text and 0, and the type check would report it.
    void expectDefaults (const juce::ValueTree& map, const DefaultsCase& c)
    {
        auto control = controlById (map, c.id);
        SCOPED_TRACE (toText (c.mode) + " control " + juce::String (c.id));
        EXPECT_EQ (control["type"].toString(), c.type);
        EXPECT_EQ ((int) control["chan"], c.chan);
        EXPECT_EQ ((int) control["value"], c.value);
        EXPECT_EQ ((int) control["value1"], c.value1);
        EXPECT_EQ ((int) control["value2"], c.value2);
        EXPECT_EQ ((int) control["velo"], c.velo);
    }

    // Works because the maps stand in the order of the enumeration. The result is a handle to the
    // model's own node, so a reset or an edit through it changes the model.
    juce::ValueTree mapOf (OrbiqPlus& model, ControlMode mode)
    {
        return model.getModesTree().getChild (static_cast<int> (mode));
    }

    TEST_F (FactoryMaps, DefaultPropertiesInEveryMode)
    {
        // In these rows velo starts at 127 for buttons, 64 for knobs and the jog wheel, and 0 for
        // faders. In the Mcp modes the faders differ by channel, with id 84 on 8 and the master
        // fader on 9. In the HUI modes id 77 has value 0 and the master fader has value 8.
        const DefaultsCase cases[] = {
            { ControlMode::Mackie, 1, "note", 1, 0, 24, 24, 127 },
            { ControlMode::Mackie, 41, "note", 1, 91, 104, 104, 127 }, // value read from entry 41, not its slot 81
            { ControlMode::Mackie, 53, "note", 1, 0, 112, 112, 127 },
            { ControlMode::Mackie, 64, "note", 1, 38, 101, 101, 127 },
            { ControlMode::Mackie, 65, "cc", 1, 16, 0, 0, 64 },
            { ControlMode::Mackie, 73, "cc", 1, 60, 0, 0, 64 },
            { ControlMode::Mackie, 75, "note", 1, 100, 100, 100, 127 },
            { ControlMode::Mackie, 77, "pitch", 1, 0, 0, 0, 0 },
            { ControlMode::Mackie, 84, "pitch", 8, 0, 0, 0, 0 },
            { ControlMode::Mackie, 85, "pitch", 9, 0, 0, 0, 0 },
            { ControlMode::Mackie, 86, "note", 1, 99, 98, 98, 127 },
            { ControlMode::Logic, 41, "note", 1, 91, 104, 104, 127 },
            { ControlMode::Logic, 72, "cc", 1, 23, 0, 0, 64 },
            { ControlMode::UserMcp, 1, "note", 1, 0, 24, 24, 127 },
            { ControlMode::UserMcp, 85, "pitch", 9, 0, 0, 0, 0 },
            { ControlMode::ProTools, 1, "cc", 1, 19, 43, 43, 127 },
            { ControlMode::ProTools, 41, "cc", 1, 59, 0, 0, 127 },
            { ControlMode::ProTools, 49, "cc", 1, 18, 54, 54, 127 },
            { ControlMode::ProTools, 50, "cc", 1, 111, 53, 53, 127 },
            { ControlMode::ProTools, 64, "cc", 1, 91, 0, 0, 127 },
            { ControlMode::ProTools, 65, "cc", 1, 9, 0, 0, 64 },
            { ControlMode::ProTools, 73, "cc", 1, 17, 17, 17, 64 },
            { ControlMode::ProTools, 75, "cc", 1, 65, 65, 65, 127 },
            { ControlMode::ProTools, 77, "cc", 1, 0, 0, 0, 0 },
            { ControlMode::ProTools, 85, "cc", 9, 8, 0, 0, 0 },
            { ControlMode::ProTools, 86, "cc", 1, 0, 0, 0, 127 },
            { ControlMode::UserHui, 1, "cc", 1, 88, 0, 71, 127 },
            { ControlMode::UserHui, 41, "cc", 1, 10, 9, 64, 127 },
            { ControlMode::UserHui, 49, "cc", 1, 21, 14, 65, 127 },
            { ControlMode::UserHui, 55, "cc", 1, 37, 13, 66, 127 },
            { ControlMode::UserHui, 56, "cc", 1, 37, 13, 66, 127 },
            { ControlMode::UserHui, 65, "cc", 1, 0, 64, 0, 64 },
            { ControlMode::UserHui, 72, "cc", 1, 7, 64, 7, 64 },
            { ControlMode::UserHui, 73, "cc", 1, 0, 13, 0, 64 },
            { ControlMode::UserHui, 74, "cc", 1, 1, 13, 64, 64 },
            { ControlMode::UserHui, 77, "cc", 1, 0, 32, 0, 0 },
            { ControlMode::UserHui, 85, "cc", 9, 8, 32, 8, 0 },
            { ControlMode::UserHui, 86, "cc", 1, 54, 13, 67, 127 },
        };

        for (auto& c : cases)
            expectDefaults (mapOf (*model, c.mode), c);
    }

    // The map holds the jog wheel's own messages; a reset while another jog layer or direction is
    // being edited must not put that layer's message on the jog wheel (a saved file would carry it).
    TEST_F (FactoryMaps, AResetInAnyJogPositionGivesTheJogWheelItsOwnDefaults)
    {
        // A second model whose jog position is never changed, as the reference for the resets
        // below.
        const auto factory = OrbiqPlus::createDetached();

        for (int mode = 0; mode < controlModeCount; ++mode)
        {
            // The first pair is spelled out so that the compiler can deduce the type of the
            // others.
            for (auto [layer, direction] : { std::pair { 1, 0 }, { 1, 1 }, { 2, 0 }, { 2, 1 }, { 0, 1 } })
            {
                SCOPED_TRACE ("mode " + toText (static_cast<ControlMode> (mode)) + ", layer " + juce::String (layer) + ", direction " + juce::String (direction));
                // The position has to be set before the reset, since the test is about what
                // resetMap makes of it during the call.
                model->getEditorState().jogLayer = layer;
                model->getEditorState().jogDirection = direction;
                model->resetMap (mapOf (*model, static_cast<ControlMode> (mode)));

                for (int id : { 73, 74 })
                    EXPECT_TRUE (controlById (mapOf (*model, static_cast<ControlMode> (mode)), id)
                                     .isEquivalentTo (controlById (mapOf (*factory, static_cast<ControlMode> (mode)), id)))
                        << "control " << id;
            }
        }
    }

    //==============================================================================
    // Edits a control in each Mcp mode and the UserHui mode, so that every table differs from the
    // factory content.
    void editEveryTable (OrbiqPlus& model)
    {
        for (auto mode : { ControlMode::Mackie, ControlMode::Logic, ControlMode::UserMcp })
        {
            // Comes before getControl, which looks in the current map: otherwise the edit would go
            // to the control of another mode.
            model.setCurrentMode (mode);
            // A failed assertion leaves this helper only, and the test that called it runs on.
            ASSERT_TRUE (model.setChannel (model.getControl (1), 7).wasOk());
            ASSERT_TRUE (model.setValue (model.getControl (65), 30).wasOk());
            // Proves that there is something to restore. Without it a later comparison with the
            // factory table could pass because the edit never arrived.
            ASSERT_NE (model.getMcpTable (mode), factoryMcpTable());
        }

        // The model is still in UserMcp, the last mode of the loop. A default-constructed
        // KnobMemory serves as the factory content.
        ASSERT_TRUE (model.setVelo (model.getControl (65), 5).wasOk());
        ASSERT_NE (model.getKnobMemory(), KnobMemory());

        // The model is left in this mode when the helper returns. value1 of control 1 starts at 0
        // here, so 3 is a real change.
        model.setCurrentMode (ControlMode::UserHui);
        ASSERT_TRUE (model.setValue1 (model.getControl (1), 3).wasOk());
        ASSERT_NE (model.getUserHuiTables(), UserHuiTables());
    }

    TEST_F (FactoryMaps, ResettingOneMcpModeRestoresAllThreeMcpTables)
    {
        editEveryTable (*model);

        // The map passed in decides what is restored, not the current mode, which is UserHui at
        // this point. An Mcp map takes all three Mcp tables and the knob memory with it.
        model->resetMap (mapOf (*model, ControlMode::Logic));

        EXPECT_EQ (model->getMcpTable (ControlMode::Mackie), factoryMcpTable());
        EXPECT_EQ (model->getMcpTable (ControlMode::Logic), factoryMcpTable());
        EXPECT_EQ (model->getMcpTable (ControlMode::UserMcp), factoryMcpTable());
        EXPECT_EQ (model->getKnobMemory(), KnobMemory());
        EXPECT_NE (model->getUserHuiTables(), UserHuiTables());

        // Only the reset map's tree goes back to the factory properties.
        auto fresh = OrbiqPlus::createDetached();
        EXPECT_TRUE (mapOf (*model, ControlMode::Logic).isEquivalentTo (mapOf (*fresh, ControlMode::Logic)));
        // Tables and nodes can differ after such a reset: the Mackie table is back on channel 1
        // for this control, while its node still says 7.
        EXPECT_EQ ((int) controlById (mapOf (*model, ControlMode::Mackie), 1)["chan"], 7);
        EXPECT_EQ ((int) controlById (mapOf (*model, ControlMode::UserMcp), 65)["value"], 30);
    }

    TEST_F (FactoryMaps, ResettingUserHuiRestoresOnlyItsPairTables)
    {
        editEveryTable (*model);
        // Plain auto makes a copy. A reference into the model would follow the reset and prove
        // nothing.
        const auto userMcpTable = model->getMcpTable (ControlMode::UserMcp);

        model->resetMap (mapOf (*model, ControlMode::UserHui));

        EXPECT_EQ (model->getUserHuiTables(), UserHuiTables());
        EXPECT_EQ (model->getMcpTable (ControlMode::UserMcp), userMcpTable);
        // The knob memory goes back with the Mcp maps, not with this one.
        EXPECT_NE (model->getKnobMemory(), KnobMemory());
        EXPECT_EQ ((int) controlById (mapOf (*model, ControlMode::UserHui), 1)["value1"], 0);
    }

    TEST_F (FactoryMaps, ResettingProToolsRestoresNoTable)
    {
        editEveryTable (*model);
        const auto mackieTable = model->getMcpTable (ControlMode::Mackie);

        model->resetMap (mapOf (*model, ControlMode::ProTools));

        // A Pro Tools map has no table to go with it, so the edits made in the other modes stay in
        // place.
        EXPECT_EQ (model->getMcpTable (ControlMode::Mackie), mackieTable);
        EXPECT_NE (model->getKnobMemory(), KnobMemory());
        EXPECT_NE (model->getUserHuiTables(), UserHuiTables());
    }

    // A loaded map may hold any ids; their defaults read no table entry (every byte 0).
    TEST_F (FactoryMaps, ResettingAMapWithForeignIdsStaysInsideTheTables)
    {
        for (int m = 0; m < 5; ++m)
        {
            // A copy keeps the foreign controls out of the model's tree. It also shows that
            // resetMap works on a map that is not part of the model.
            auto map = mapOf (*model, static_cast<ControlMode> (m)).createCopy();
            auto controls = map.getChildWithName (MapIds::controls);

            // 99 is one past the highest slot of the surface, 200 is far past it, and -3 would lie
            // before the start of a table.
            for (int id : { 99, 200, -3 })
            {
                juce::ValueTree foreign { MapIds::control };
                foreign.setProperty (MapIds::id, id, nullptr);
                controls.appendChild (foreign, nullptr);
            }

            model->resetMap (map);

            for (int id : { 99, 200, -3 })
            {
                auto foreign = controlById (map, id);
                // A status byte of 0 gives channel 1, because the tree stores the low nibble plus
                // one. velo has no such offset and stays 0.
                EXPECT_EQ ((int) foreign["chan"], 1) << "mode " << m << ", id " << id;
                EXPECT_EQ ((int) foreign["velo"], 0) << "mode " << m << ", id " << id;
            }

            // The foreign ids must not disturb the known controls, which still get the defaults of
            // their mode.
            EXPECT_TRUE (controlById (map, 1).isEquivalentTo (controlById (mapOf (*model, static_cast<ControlMode> (m)), 1)));
        }
    }

    TEST_F (FactoryMaps, BuildingDefaultMapsAgainAddsNothing)
    {
        // Logic is chosen first because a build that started over would show by going back to
        // Mackie, the mode of a new model.
        model->setCurrentMode (ControlMode::Logic);
        model->buildDefaultMaps();

        EXPECT_EQ (model->getModesTree().getNumChildren(), 5);
        EXPECT_EQ (model->getCurrentMode(), ControlMode::Logic);
    }

    //==============================================================================
    TEST_F (FactoryMaps, ChoosingModesAndTheirProtocol)
    {
        // Each accepted mode is followed by refreshProtocol before the protocol or the last user
        // protocol is read.
        ASSERT_TRUE (model->setCurrentMode (ControlMode::UserHui));
        model->refreshProtocol();

        EXPECT_EQ (model->getModesTree()["current"].toString(), "usrdef-hui");
        EXPECT_TRUE (model->getCurrentMap() == mapOf (*model, ControlMode::UserHui));
        EXPECT_EQ (model->getCurrentMode(), ControlMode::UserHui);
        EXPECT_EQ (model->getProtocol(), 1);
        EXPECT_EQ (model->getEditorState().lastUserProtocol, ControlProtocol::Hui);

        // A mode that is not a user mode leaves the last user protocol alone.
        model->setCurrentMode (ControlMode::Logic);
        model->refreshProtocol();
        EXPECT_EQ (model->getProtocol(), 0);
        EXPECT_EQ (model->getEditorState().lastUserProtocol, ControlProtocol::Hui);

        model->setCurrentMode (ControlMode::UserMcp);
        model->refreshProtocol();
        EXPECT_EQ (model->getEditorState().lastUserProtocol, ControlProtocol::Mcp);

        // 7 is no mode, so the call returns false and leaves both the current mode and the text in
        // the tree as they were.
        EXPECT_FALSE (model->setCurrentMode (static_cast<ControlMode> (7)));
        EXPECT_EQ (model->getCurrentMode(), ControlMode::UserMcp);
        EXPECT_EQ (model->getModesTree()["current"].toString(), "usrdef-mcp");
    }

    TEST_F (FactoryMaps, TheCurrentMapIsSharedWithTheModel)
    {
        // getCurrentMap returns a handle, so a property set on the returned temporary changes the
        // node inside the model.
        model->getCurrentMap().setProperty ("name", "Changed", nullptr);
        EXPECT_EQ (mapOf (*model, ControlMode::Mackie)["name"].toString(), "Changed");
    }

    //==============================================================================
    TEST (MapTree, ModeOfAMapFallsBackToMackie)
    {
        const std::pair<const char*, ControlMode> cases[] = {
            { "logic", ControlMode::Logic },
            { " usrdef-hui ", ControlMode::UserHui },
            { "LOGIC", ControlMode::Mackie },
            { "anything", ControlMode::Mackie },
        };

        for (auto& [text, mode] : cases)
        {
            juce::ValueTree map { MapIds::map };
            map.setProperty (MapIds::mode, text, nullptr);
            EXPECT_EQ (modeOfMap (map), mode) << text;
        }

        // A map without the mode property reads as an empty text, which falls back in the same
        // way.
        EXPECT_EQ (modeOfMap (juce::ValueTree { MapIds::map }), ControlMode::Mackie);
    }

    TEST_F (FactoryMaps, ControlsByIdAndByPosition)
    {
        auto map = model->getCurrentMap();

        EXPECT_EQ (controlById (map, 85)["kind"].toString(), "master-fader");
        // An id that is not found gives an invalid tree and no error, and so does a search in an
        // invalid map.
        EXPECT_FALSE (controlById (map, 90).isValid());
        EXPECT_FALSE (controlById (map, 0).isValid());
        EXPECT_FALSE (controlById (juce::ValueTree(), 1).isValid());
        EXPECT_TRUE (model->getControl (85) == controlById (map, 85));

        EXPECT_EQ ((int) controlAt (map, 0)["id"], 1);
        // Positions count from 0, so 88 is the last one. 89 and -1 give an invalid tree.
        EXPECT_EQ ((int) controlAt (map, 88)["id"], 89);
        EXPECT_FALSE (controlAt (map, 89).isValid());
        EXPECT_FALSE (controlAt (map, -1).isValid());
    }

    TEST_F (FactoryMaps, SplittingByKindKeepsTheOrder)
    {
        // Works on a copy so that the changed kinds do not reach the model.
        auto map = model->getCurrentMap().createCopy();
        controlById (map, 2).setProperty (MapIds::kind, "slider", nullptr); // unknown kinds count as buttons
        // The kind property decides, not the id: control 66 moves to the buttons although kindOfId
        // calls 66 a knob.
        controlById (map, 66).setProperty (MapIds::kind, "button", nullptr);

        auto lists = splitByKind (map);

        auto ids = [] (const juce::Array<juce::ValueTree>& list)
        {
            std::vector<int> result;

            for (auto& c : list)
                result.push_back (c[MapIds::id]);

            return result;
        };

        auto buttons = ids (lists[(size_t) ControlKind::Button]);
        // Ids 1 to 64, 75, 76 and 86 to 89 make 70 buttons, and control 66 is the 71st. Control 2
        // is still among them.
        ASSERT_EQ (buttons.size(), 71u);
        EXPECT_EQ (buttons[1], 2);
        // Positions 0 to 63 hold ids 1 to 64, so control 66 comes next, ahead of 75, just as in
        // the map.
        EXPECT_EQ (buttons[64], 66);
        EXPECT_EQ (buttons[65], 75);
        EXPECT_EQ (buttons.back(), 89);
        EXPECT_EQ (ids (lists[(size_t) ControlKind::Knob]), (std::vector<int> { 65, 67, 68, 69, 70, 71, 72 }));
        EXPECT_EQ (ids (lists[(size_t) ControlKind::JogWheel]), (std::vector<int> { 73, 74 }));
        EXPECT_EQ (ids (lists[(size_t) ControlKind::Fader]), (std::vector<int> { 77, 78, 79, 80, 81, 82, 83, 84 }));
        EXPECT_EQ (ids (lists[(size_t) ControlKind::MasterFader]), (std::vector<int> { 85 }));
    }
} // namespace

} // namespace keyloom
