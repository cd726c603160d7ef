#pragma once

#include "EditorPrompts.h"

namespace keyloom
{

// The boxes and file choosers as the view opens them. While one is open, or another modal window,
// or something else that holds the view (a transfer going out), the view takes no edits; once
// the last closes, the window comes to the front with the keyboard focus on the view.
class PromptGate
{
public:
    PromptGate (juce::Component& view, const EditorPrompts& prompts);

    void tell (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message);
    void ask (const juce::String& title, const juce::String& message, const juce::StringArray& buttons, int defaultButton, std::function<void (int)> answered);

    // Starts in the folder where the last chooser ended, this run.
    void chooseFile (bool saving, const juce::String& title, std::function<void (const juce::File&)> chosen);

    // Holds the view as an open prompt does, until released.
    void hold();
    void release();

    bool isShowingPrompt() const;

    // A dialog is deleted only after its callbacks have run, and the keyboard focus goes nowhere
    // with it: the focus comes back once nothing is open any more.
    void takeFocusBack();

private:
    juce::Component& view;
    const EditorPrompts& prompts;
    int openPrompts = 0;
    juce::File lastFolder;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PromptGate)
    JUCE_DECLARE_NON_COPYABLE (PromptGate)
};

} // namespace keyloom
