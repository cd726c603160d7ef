/*
 * Saves and loads the mapping through the prompt gate and guards edits that would otherwise be
 * lost. Prompts answer later through callbacks, so each operation is a chain: choose a file,
 * perhaps confirm, write or load, then carry on. Quitting and opening a handed-over file share one
 * question, and their follow-up action travels along the chain until it may run.
 */
#include "MappingDocument.h"

#include "ScreenReader.h"

#include <utility>

namespace keyloom
{

MappingDocument::MappingDocument (OrbiqPlus& modelToKeep, PromptGate& promptGate)
    : model (modelToKeep)
    , gate (promptGate)
{
}

// The file holds the mapping as it stood at the click; a name typed without an ending gets the
// mapping files' one, and the question about replacing a file is about the file written.
void MappingDocument::save (std::function<void()> afterSaved)
{
    // A ValueTree refers to shared data, so without the copy, edits made while the chooser is open
    // would end up in the file.
    auto shown = model.getCurrentMap().createCopy();

    gate.chooseFile (true, "Save Mapping", [this, shown, afterSaved] (const juce::File& chosen)
                     {
                         if (chosen == juce::File())
                             return;

                         // Song becomes Song.keyloom, while Song.txt keeps its ending.
                         const auto file = chosen.getFileExtension().isEmpty() ? chosen.withFileExtension ("keyloom") : chosen;
                         // Captures by value, because the replace question is answered after this
                         // callback has returned.
                         auto write = [this, shown, file, afterSaved]
                         {
                             auto result = model.saveMapping (file, shown);

                             if (result.failed())
                             {
                                 gate.tell (juce::MessageBoxIconType::WarningIcon, "Save Mapping", result.getErrorMessage());
                                 return;
                             }

                             // Reached only after a successful write, and before afterSaved, so
                             // that the follow-up finds the edits marked as kept.
                             model.markEditsKept();
                             ScreenReader::announce ("Saved " + file.getFileName());

                             if (afterSaved)
                                 afterSaved();
                         };

                         if (! file.exists())
                         {
                             write();
                             return;
                         }

                         gate.ask ("Save Mapping",
                                   file.getFileName().quoted() + " already exists in " + file.getParentDirectory().getFullPathName()
                                       + ". Replace it?",
                                   { "Replace", "Cancel" },
                                   1,
                                   [write] (int answer)
                                   {
                                       if (answer == 0)
                                           write();
                                   }); });
}

void MappingDocument::load()
{
    gate.chooseFile (false, "Load Mapping", [this] (const juce::File& file)
                     {
                         if (file != juce::File())
                             loadMappingFile (file); });
}

void MappingDocument::loadMappingFile (const juce::File& file)
{
    {
        // The step lasts to the end of this block, so it covers both the load and showLoaded, and
        // it also ends on the early return after a failure.
        const OrbiqPlus::ScopedStep step (model, 0);
        auto result = model.loadMapping (file);

        if (result.failed())
            gate.tell (juce::MessageBoxIconType::WarningIcon, "Load Mapping", result.getErrorMessage());

        // Called after a failure too, and without a check, so showLoaded must be set before the
        // first load.
        showLoaded();

        if (result.failed())
            return;
    }

    model.markEditsKept();
    ScreenReader::announce ("Loaded " + file.getFileName() + ", mode " + displayName (model.getCurrentMode()));
}

void MappingDocument::openHandedOver (const juce::File& file)
{
    handedOverFile = file;
    openWhenFree();
}

void MappingDocument::openWhenFree()
{
    if (handedOverFile == juce::File())
        return;

    // While a prompt is open, the timer calls this method again every 100 ms, and the file stays
    // in its slot.
    if (gate.isShowingPrompt())
    {
        startTimer (100);
        return;
    }

    stopTimer();
    // The slot is emptied before the question is asked, so a file handed over during the question
    // waits for its own turn.
    const auto file = std::exchange (handedOverFile, juce::File());
    whenEditsAreKept ("Load Mapping", "Load without saving", [this, file]
                      { loadMappingFile (file); });
}

void MappingDocument::askToQuit (std::function<void()> quit)
{
    whenEditsAreKept ("Quit Keyloom", "Quit without saving", std::move (quit));
}

void MappingDocument::whenEditsAreKept (const juce::String& title, const juce::String& goOnWithoutSaving, std::function<void()> then)
{
    if (! model.hasUnkeptEdits())
    {
        then();
        return;
    }

    gate.ask (title,
              "The mapping has changes that were neither saved nor sent to a unit.",
              { "Save", goOnWithoutSaving, "Cancel" },
              0,
              [this, then] (int answer)
              {
                  // The action becomes the save's afterSaved, so it is dropped if the chooser is
                  // cancelled, the replacement is declined or the write fails. Cancel here, answer
                  // 2, matches neither branch and does nothing.
                  if (answer == 0)
                      save (then);
                  else if (answer == 1)
                      then();
              });
}

} // namespace keyloom
