/*
 * Owns the process-wide model and gives access to its state, which lives in Impl: the tree of
 * maps, the Mcp and UserHui tables, the knob memory and the editor state. Construction builds the
 * default maps, and destruction writes the tree to the settings. The current mode is kept both as
 * a value and through the current map, and setCurrentMode moves the two together.
 */
#include "OrbiqPlusImpl.h"
#include "ProductCatalogue.h"

namespace keyloom
{

namespace
{
    std::unique_ptr<OrbiqPlus> instance;
    bool instanceDeleted = false;
} // namespace

OrbiqPlus* OrbiqPlus::getInstance()
{
    if (instance == nullptr && ! instanceDeleted)
        instance.reset (new OrbiqPlus (Kind::processWide));

    return instance.get();
}

void OrbiqPlus::deleteInstance()
{
    // The flag is set before the model goes, because its destructor still writes the settings. A
    // getInstance call during that time then returns null instead of creating a second model.
    instanceDeleted = true;
    instance.reset();
}

std::unique_ptr<OrbiqPlus> OrbiqPlus::createDetached()
{
    // std::make_unique cannot reach the private constructor, so the pointer is built by hand.
    return std::unique_ptr<OrbiqPlus> (new OrbiqPlus (Kind::detached));
}

OrbiqPlus::OrbiqPlus (Kind kind)
    : impl (std::make_unique<Impl> (kind == Kind::processWide ? ModelSettings::Fallback::defaultFile
                                                              : ModelSettings::Fallback::nowhere))
{
    buildDefaultMaps();
}

// The program is ending: there is no one left to ask, so a failed write is only logged.
OrbiqPlus::~OrbiqPlus()
{
    if (const auto written = impl->settings.writeModes (impl->modesTree); written.failed())
        juce::Logger::outputDebugString (written.getErrorMessage());
}

//==============================================================================
juce::ValueTree OrbiqPlus::getModesTree() const { return impl->modesTree; }
juce::ValueTree OrbiqPlus::getCurrentMap() const { return impl->currentMap; }
ControlMode OrbiqPlus::getCurrentMode() const { return modeOfMap (impl->currentMap); }

bool OrbiqPlus::setCurrentMode (ControlMode mode)
{
    if (! isValid (mode))
        return false;

    impl->currentMode = mode;
    // A ValueTree is a handle to a shared node, so currentMap stays part of modesTree and edits
    // through it reach the saved tree. The protocol is not updated here; that takes a call to
    // refreshProtocol.
    impl->currentMap = impl->modesTree.getChildWithProperty (MapIds::mode, toText (mode));
    impl->modesTree.setProperty (MapIds::current, toText (mode), nullptr);
    return true;
}

void OrbiqPlus::refreshProtocol()
{
    auto protocol = protocolOf (impl->currentMode);

    if (isUserMode (impl->currentMode))
        impl->editorState.lastUserProtocol = protocol;

    impl->protocol = static_cast<int> (protocol);
    impl->currentMap.setProperty (MapIds::protocol, impl->protocol, nullptr);
}

int OrbiqPlus::getProtocol() const { return impl->currentMap[MapIds::protocol]; }

int OrbiqPlus::getProductId() const
{
    return impl->editorState.extenderSelected ? surelProduct : vantorProduct;
}

void OrbiqPlus::setDeviceName (const juce::String& name) { impl->deviceName = name; }
juce::String OrbiqPlus::getDeviceName() const { return impl->deviceName; }

EditorState& OrbiqPlus::getEditorState() { return impl->editorState; }
const EditorState& OrbiqPlus::getEditorState() const { return impl->editorState; }

//==============================================================================
const McpTable& OrbiqPlus::getMcpTable (ControlMode mode) const
{
    // An invalid mode has index -1, which is raised to 0, the Mackie table, instead of indexing in
    // front of the array.
    return impl->mcpTables[(size_t) juce::jmax (0, mcpTableIndexOf (mode))];
}

McpTable& OrbiqPlus::mcpTableOf (ControlMode mode)
{
    return impl->mcpTables[(size_t) juce::jmax (0, mcpTableIndexOf (mode))];
}

// All checks come before the one write, so a refused entry leaves the table as it was. Type nibble
// 0xB fits status 0xB3, since 0xB3 >> 4 is 0xB, but not 0x93. Only the table changes; the
// control's properties in the tree are left alone.
juce::Result OrbiqPlus::setMcpEntry (ControlMode mode, int slot, const McpEntry& entry)
{
    if (! isMcpMode (mode))
        return juce::Result::fail ("The mode " + toText (mode).quoted() + " has no Mcp table of its own");

    if (! isMcpSlot (slot))
        return juce::Result::fail ("Slot " + juce::String (slot) + " is outside 0..98");

    if (! messageTypeOfNibble (entry.typeNibble).has_value() || (entry.status >> 4) != entry.typeNibble)
        return juce::Result::fail ("Status " + juce::String::toHexString ((int) entry.status) + " does not fit the type nibble "
                                   + juce::String (entry.typeNibble));

    if (entry.data1 > 127 || entry.data2 > 127)
        return juce::Result::fail ("Message data must be 0..127");

    mcpTableOf (mode)[(size_t) slot] = entry;
    return juce::Result::ok();
}

UserHuiTables& OrbiqPlus::getUserHuiTables() { return impl->userHuiTables; }
const UserHuiTables& OrbiqPlus::getUserHuiTables() const { return impl->userHuiTables; }

KnobMemory& OrbiqPlus::getKnobMemory() { return impl->knobMemory; }
const KnobMemory& OrbiqPlus::getKnobMemory() const { return impl->knobMemory; }

} // namespace keyloom
