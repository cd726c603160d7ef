#pragma once

#include "EditorState.h"
#include "KnobMemory.h"
#include "McpTable.h"
#include "UserHuiTables.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>
#include <optional>

namespace keyloom
{

// The process-wide device model: every mode's mapping as a value tree plus the message tables
// the transfer sends, the chosen output port and the product the mapping is meant for.
// Message thread only.
class OrbiqPlus
{
public:
    // Created on first use; after deleteInstance() it is never created again and this returns null.
    static OrbiqPlus* getInstance();

    // Writes the settings file, then releases the model.
    static void deleteInstance();

    // A model of its own, not the process-wide one, starting from the factory state: what the
    // tests and the command-line tool work on. It writes its settings when destroyed only if
    // KEYLOOM_SETTINGS_FILE names a file.
    static std::unique_ptr<OrbiqPlus> createDetached();

    //==============================================================================
    juce::ValueTree getModesTree() const;
    juce::ValueTree getCurrentMap() const; // shares the node: changes through it change the model
    ControlMode getCurrentMode() const; // from the current map's "mode"

    // Makes the mode's map current and names it in "current"; refuses an invalid mode.
    bool setCurrentMode (ControlMode mode);

    // Stores the current mode's protocol in "protocol" of its map (and, for a user mode, in
    // lastUserProtocol).
    void refreshProtocol();
    int getProtocol() const; // "protocol" of the current map

    // The product the mapping is laid out for, which the transfer's header names: the extender's
    // while its surface is shown, else the master's.
    int getProductId() const;

    void setDeviceName (const juce::String& name);
    juce::String getDeviceName() const;

    // Mapping files: the current map saved as XML, and a file's map loaded into its mode, which
    // becomes current. A failure's message is one line for the user and a second with the reason.
    juce::Result saveMapping (const juce::File& file);
    juce::Result saveMapping (const juce::File& file, const juce::ValueTree& map); // a map as it stood earlier
    juce::Result loadMapping (const juce::File& file);

    // Sends the current mode's mapping to the output port named by setDeviceName.
    juce::Result sendMapping();

    EditorState& getEditorState();
    const EditorState& getEditorState() const;

    //==============================================================================
    // The Mcp table a mode reads (the Mackie table for ProTools, UserHui and an invalid mode).
    const McpTable& getMcpTable (ControlMode mode) const;

    // Writes one entry of an Mcp mode's own table. Refuses a Hui mode, a slot outside 0..98, a type
    // nibble outside {0, 9, 11, 14}, a status whose high nibble is not the type nibble, or data
    // above 127.
    juce::Result setMcpEntry (ControlMode mode, int slot, const McpEntry& entry);

    UserHuiTables& getUserHuiTables();
    const UserHuiTables& getUserHuiTables() const;

    KnobMemory& getKnobMemory();
    const KnobMemory& getKnobMemory() const;

    //==============================================================================
    // Builds the factory maps of all five modes unless "modes" has children already, then makes
    // Mackie current.
    void buildDefaultMaps();

    // A new "map" with the factory content of a mode (resets the tables as resetMap does).
    juce::ValueTree buildMap (ControlMode mode);

    // Gives every control of the map its factory properties. Resetting any Mcp mode restores all
    // three Mcp tables and the knob memory; resetting UserHui restores its pair tables. One step of
    // the history.
    void resetMap (juce::ValueTree map);

    // Puts a map in place of the map of its mode, which becomes current.
    void replaceMap (juce::ValueTree map);

    //==============================================================================
    // The history of the user's steps. Everything the model changes while the outermost ScopedStep
    // lives is one step: a pick in the editor's boxes, a reset, a load. A step that changes nothing
    // is not kept. Changes made outside a step (a mode change, bringing the bound values in line)
    // are not steps and are never undone.
    static constexpr int historySteps = 100; // the oldest steps are forgotten beyond these

    // Where a step took place: the mode current at its end and the control it changed (0 for a
    // whole map).
    struct StepPlace
    {
        ControlMode mode = ControlMode::Mackie;
        int controlId = 0;
    };

    class ScopedStep
    {
    public:
        ScopedStep (OrbiqPlus& model, int controlId);
        ~ScopedStep();

    private:
        OrbiqPlus& model;
        JUCE_DECLARE_NON_COPYABLE (ScopedStep)
    };

    // Each puts back the tables, the knob memory and the tree as they were before (undo) or after
    // (redo) the step, makes the step's mode current and returns its place; nothing when there is
    // no step to undo or redo.
    std::optional<StepPlace> undo();
    std::optional<StepPlace> redo();
    bool canUndo() const;
    bool canRedo() const;

    // Whether the mapping holds steps that were neither saved, sent nor loaded: the history stands
    // elsewhere than at the last markEditsKept (undoing back to that point counts as kept).
    bool hasUnkeptEdits() const;
    void markEditsKept();

    //==============================================================================
    // Edits of a control in the current mode (the current map's control of an id comes from
    // getControl). Each writes the control's property and, as the mode requires, the Mcp table
    // entry at the control's slot in the current jog layer, its UserHui pair or the knob memory.
    // A value outside its range, or a node that is not a control 1..89, is refused with nothing
    // changed.
    juce::ValueTree getControl (int id) const;

    juce::Result setValue (juce::ValueTree control, int value); // 0..127 (-1..127 in Hui modes)
    juce::Result setType (juce::ValueTree control, int typeNibble); // 0, 9, 11 or 14
    juce::Result setChannel (juce::ValueTree control, int channel); // 1..16
    juce::Result setValue1 (juce::ValueTree control, int byte); // 0..127
    juce::Result setValue2 (juce::ValueTree control, int byte); // 0..127
    juce::Result setVelo (juce::ValueTree control, int data2); // 0..127

    // The stored value of a jog direction (0 left, 1 right) in a jog layer in the current mode;
    // -1 for a layer or direction outside 0..2 / 0..1.
    int jogValue (int layer, int direction) const;

    struct Impl;

private:
    enum class Kind
    {
        processWide,
        detached
    };

    explicit OrbiqPlus (Kind kind);
    ~OrbiqPlus();
    friend std::default_delete<OrbiqPlus>;

    McpTable& mcpTableOf (ControlMode mode);
    void resetContent (juce::ValueTree map);
    std::optional<StepPlace> revisit (bool moved);

    struct EditTarget;
    EditTarget findEditTarget (const juce::ValueTree& control, bool writesMcpEntry);
    juce::Result setHuiByte (juce::ValueTree control, int which, int byte);

    std::unique_ptr<Impl> impl;

    JUCE_DECLARE_NON_COPYABLE (OrbiqPlus)
};

} // namespace keyloom
