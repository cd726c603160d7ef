#pragma once

#include "OrbiqPlus.h"
#include "PromptGate.h"

#include <functional>

namespace keyloom
{

// The mapping as a document the user keeps: Save File and Load File, the question about edits
// that were neither saved nor sent before they would be lost, and files handed over by a later
// start, which wait until no prompt is open.
class MappingDocument : private juce::Timer
{
public:
    MappingDocument (OrbiqPlus& model, PromptGate& gate);

    // Shows the mapping that a load made current; called within the load's step, so that the
    // values the view binds belong to it and a redo brings back what the user saw.
    std::function<void()> showLoaded;

    // Save File: the mapping as it stands now goes to a chosen file; afterSaved runs once it is
    // written.
    void save (std::function<void()> afterSaved = {});

    // Load File: a chosen file is loaded as loadMappingFile does.
    void load();

    // A failure is shown in an alert, and the view then shows the current mode.
    void loadMappingFile (const juce::File& file);

    // Loaded once no box or chooser is open, after asking about edits that were neither saved
    // nor sent. A later one replaces one still waiting.
    void openHandedOver (const juce::File& file);

    // Quits at once, or with edits that were neither saved nor sent, first asks whether to save
    // them.
    void askToQuit (std::function<void()> quit);

private:
    // Runs then at once, or after asking whether to save first when there are unkept edits; then
    // does not run when the user cancels, or cancels the save.
    void whenEditsAreKept (const juce::String& title, const juce::String& goOnWithoutSaving, std::function<void()> then);
    void openWhenFree();
    void timerCallback() override { openWhenFree(); }

    OrbiqPlus& model;
    PromptGate& gate;
    juce::File handedOverFile;

    JUCE_DECLARE_NON_COPYABLE (MappingDocument)
};

} // namespace keyloom
