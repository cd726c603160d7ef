#pragma once

#include "MapTree.h"
#include "ModelSettings.h"
#include "OrbiqPlus.h"
#include "TableBytes.h"

namespace keyloom
{

// The model's state, shared by the model's source files.
struct OrbiqPlus::Impl
{
    explicit Impl (ModelSettings::Fallback fallback)
        : settings (fallback)
    {
    }

    ModelSettings settings;
    juce::String deviceName;
    juce::ValueTree modesTree { MapIds::modes };
    juce::ValueTree currentMap; // the current mode's node inside modesTree
    ControlMode currentMode = ControlMode::Mackie;
    int protocol = 0;

    std::array<McpTable, mcpTableCount> mcpTables; // Mackie, Logic, UserMcp
    UserHuiTables userHuiTables;
    KnobMemory knobMemory;
    EditorState editorState;

    // Only the step count bounds the history, whatever the size of its steps.
    juce::UndoManager history { 1, OrbiqPlus::historySteps };
    juce::UndoManager* recorder = nullptr; // the history while a step is open: tree changes go there
    int openSteps = 0;
    int stepControlId = 0;
    TableBytes tablesAtStepStart {};
    OrbiqPlus::StepPlace revisited; // of the step undone or redone last

    // Steps done since the start, less those undone; where they stood at the last save, send or
    // load (-1 once that point was undone and a new step took its place).
    int stepsDone = 0;
    int stepsDoneWhenKept = 0;
};

} // namespace keyloom
