#pragma once

#include "../model/ModelTestSupport.h"

#include "MapTree.h"
#include "MappingFile.h"

namespace keyloom
{

// Everything a load may change, to check that a refused load changes nothing.
struct ModelState
{
    explicit ModelState (const OrbiqPlus& model)
        : modes (model.getModesTree().createCopy())
        , currentMap (model.getCurrentMap())
        , currentMode (model.getCurrentMode())
        , mackie (model.getMcpTable (ControlMode::Mackie))
        , logic (model.getMcpTable (ControlMode::Logic))
        , userMcp (model.getMcpTable (ControlMode::UserMcp))
        , userHui (model.getUserHuiTables())
        , knobs (model.getKnobMemory())
    {
    }

    bool tablesEqual (const ModelState& other) const
    {
        return mackie == other.mackie && logic == other.logic && userMcp == other.userMcp && userHui == other.userHui && knobs == other.knobs;
    }

    // currentMap compares as the same node, not as an equal copy.
    bool operator== (const ModelState& other) const
    {
        return modes.isEquivalentTo (other.modes) && currentMap == other.currentMap && currentMode == other.currentMode && tablesEqual (other);
    }

    juce::ValueTree modes, currentMap;
    ControlMode currentMode;
    McpTable mackie, logic, userMcp;
    UserHuiTables userHui;
    KnobMemory knobs;
};

class MappingFileTest : public ModelTest
{
protected:
    juce::File fileNamed (const juce::String& name) const { return settingsFile.folder.getChildFile (name); }

    // Writes a map as a mapping file, without going through the model.
    juce::File writeMap (const juce::String& name, const juce::ValueTree& map) const
    {
        auto file = fileNamed (name);
        auto bytes = MappingFile::bytesOf (map);
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }

    // Exactly these bytes, none included: JUCE's replaceWithData deletes the file instead.
    juce::File writeBytes (const juce::String& name, const void* data, size_t size) const
    {
        auto file = fileNamed (name);
        EXPECT_TRUE (file.deleteFile() && file.create().wasOk());
        EXPECT_TRUE (size == 0 || file.replaceWithData (data, size));
        return file;
    }

    juce::File writeText (const juce::String& name, const juce::String& text) const
    {
        auto file = fileNamed (name);
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

    // A copy of the model's map of a mode, to be changed and written as a file.
    juce::ValueTree copyOfMap (ControlMode mode) const
    {
        return model->getModesTree().getChildWithProperty (MapIds::mode, toText (mode)).createCopy();
    }

    const McpEntry& userMcpEntry (int slot) const { return model->getMcpTable (ControlMode::UserMcp)[(size_t) slot]; }
};

// Sets properties of a control of a map: {id, property, value}.
struct ControlChange
{
    int id;
    const char* property;
    juce::var value;
};

inline void applyChanges (const juce::ValueTree& map, std::initializer_list<ControlChange> changes)
{
    for (auto& change : changes)
        controlById (map, change.id).setProperty (change.property, change.value, nullptr);
}

} // namespace keyloom
