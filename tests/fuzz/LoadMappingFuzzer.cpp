// Feeds arbitrary bytes to the mapping file loader on a fresh model and checks, after every
// input, what a load must never break.

#include "BoundValues.h"
#include "MapTree.h"
#include "MappingFile.h"
#include "MappingRecords.h"

#include <cstdio>
#include <cstdlib>

namespace keyloom
{

namespace
{
    void check (bool holds, const char* what)
    {
        if (! holds)
        {
            std::fprintf (stderr, "Broken after a load: %s\n", what);
            std::abort();
        }
    }

    // The type is held twice, as a nibble and in the status, and both must agree: status 0x93
    // shifted right by 4 gives 9, so the nibble must be 9. Data bytes of MIDI messages stop at
    // 0x7f.
    bool isRepresentable (const McpEntry& e)
    {
        return messageTypeOfNibble (e.typeNibble).has_value() && (e.status >> 4) == e.typeNibble && e.data1 < 0x80 && e.data2 < 0x80;
    }

    // Holds for any model, whether its load succeeded, failed or was followed by other changes, so
    // it takes no account of the input.
    void checkModel (const OrbiqPlus& model)
    {
        auto modes = model.getModesTree();
        check (modes.getNumChildren() == controlModeCount, "the tree holds exactly five maps");

        // Looks the maps up by position, so a right set of names in another order fails too.
        for (int m = 0; m < controlModeCount; ++m)
            check (modes.getChild (m)[MapIds::mode].toString() == toText (static_cast<ControlMode> (m)), "the maps stand in mode order under their exact names");

        auto mode = toText (model.getCurrentMode());
        // Two ValueTrees are equal only when they refer to the same node, so a current map that is
        // a mere copy of the mode's map fails here.
        check (model.getCurrentMap().isValid() && model.getCurrentMap() == modes.getChildWithProperty (MapIds::mode, mode), "the current map is the current mode's map in the tree");
        check (modes[MapIds::current].toString() == mode, "\"current\" names the current mode");

        for (auto table : { ControlMode::Mackie, ControlMode::Logic, ControlMode::UserMcp })
            for (auto& entry : model.getMcpTable (table))
                check (isRepresentable (entry), "every Mcp entry is a message: status high nibble = type nibble, data below 0x80");

        // Covers the ten ids from 64 to 73, each under both values of data1.
        for (int id = 64; id <= 73; ++id)
            for (auto data1 : { 16, 0 })
                check (model.getKnobMemory().get (id, data1) < 0x80, "the knob memory holds data bytes");

        for (auto& record : mappingRecords (model))
        {
            const auto& b = record.bytes;
            // In a record, byte 0 is the type nibble, byte 1 the status and bytes 2 to 5 are data.
            check (messageTypeOfNibble (b[0]).has_value() && (b[1] >> 4) == b[0], "every record starts with a type nibble and its status");
            check (b[2] < 0x80 && b[3] < 0x80 && b[4] < 0x80 && b[5] < 0x80, "every record carries data bytes only");
        }
    }

    // The trees are compared with isEquivalentTo, which goes by content; two models have trees of
    // their own, so == would be false even for equal ones. The tables, knob memory and mode are
    // compared beside the tree, so state added to the model needs a line here to be covered.
    bool sameContent (const OrbiqPlus& a, const OrbiqPlus& b)
    {
        for (auto mode : { ControlMode::Mackie, ControlMode::Logic, ControlMode::UserMcp })
            if (a.getMcpTable (mode) != b.getMcpTable (mode))
                return false;

        return a.getModesTree().isEquivalentTo (b.getModesTree()) && a.getUserHuiTables() == b.getUserHuiTables()
               && a.getKnobMemory() == b.getKnobMemory() && a.getCurrentMode() == b.getCurrentMode();
    }
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The models made here must not write a settings file.
    unsetenv ("KEYLOOM_SETTINGS_FILE");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // Made once and never loaded into, so it stays the picture of a fresh model that failed loads
    // are compared with.
    static const auto untouched = OrbiqPlus::createDetached();

    // A new model for each input keeps a failure repeatable from that input alone.
    auto model = OrbiqPlus::createDetached();
    auto result = MappingFile::load (*model, juce::MemoryBlock (data, size), "fuzz.keyloom");

    if (result.failed())
    {
        const auto lines = juce::StringArray::fromLines (result.getErrorMessage());
        check (lines.size() == 2 && lines[0] == "Could not load mapping data" && lines[1].isNotEmpty(), "a failed load says so, and why, on a second line");
        check (sameContent (*model, *untouched), "a failed load changes nothing");
    }

    // Runs after failed loads as well as successful ones.
    checkModel (*model);

    // What the editor and the command-line tool do after every load.
    applyBoundValues (*model);
    // Checked a second time because applyBoundValues works on the model itself, and what it leaves
    // must keep the same rules.
    checkModel (*model);
    return 0;
}

} // namespace keyloom
