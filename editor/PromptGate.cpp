/*
 * Opens prompts and keeps count of those still open. Each request calls hold before its prompt
 * opens, and the prompt's callback calls release, which lowers the count and asks for the keyboard
 * focus back. The callbacks hold weak references, so an answer that arrives after the gate is gone
 * does nothing.
 */
#include "PromptGate.h"

namespace keyloom
{

PromptGate::PromptGate (juce::Component& viewToGuard, const EditorPrompts& promptsToOpen)
    : view (viewToGuard)
    , prompts (promptsToOpen)
{
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    // Without a documents folder, the file chooser starts in the home folder.
    lastFolder = documents.isDirectory() ? documents : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

void PromptGate::tell (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message)
{
    hold();
    juce::WeakReference<PromptGate> gate (this);
    prompts.tell (icon, title, message, [gate]
                  {
                      if (gate != nullptr)
                          gate->release(); });
}

void PromptGate::ask (const juce::String& title, const juce::String& message, const juce::StringArray& buttons, int defaultButton, std::function<void (int)> answered)
{
    hold();
    juce::WeakReference<PromptGate> gate (this);
    prompts.ask (title, message, buttons, defaultButton, [gate, answered] (int answer)
                 {
                     if (gate == nullptr)
                         return;

                     // Released first, so the count is right if the answer opens another prompt or
                     // destroys the gate.
                     gate->release();
                     answered (answer); });
}

void PromptGate::chooseFile (bool saving, const juce::String& title, std::function<void (const juce::File&)> chosen)
{
    hold();
    juce::WeakReference<PromptGate> gate (this);
    prompts.chooseFile (saving, title, lastFolder, [gate, chosen] (const juce::File& file)
                        {
                            if (gate == nullptr)
                                return;

                            gate->release();

                            // An empty file leaves the remembered folder as it was, but is still
                            // passed on.
                            if (file != juce::File())
                                gate->lastFolder = file.getParentDirectory();

                            chosen (file); });
}

void PromptGate::hold() { ++openPrompts; }

void PromptGate::release()
{
    --openPrompts;
    takeFocusBack();
}

bool PromptGate::isShowingPrompt() const
{
    // Modal components opened elsewhere count too.
    return openPrompts > 0 || juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0;
}

void PromptGate::takeFocusBack()
{
    juce::WeakReference<PromptGate> gate (this);
    // Runs later from the message loop, so a prompt opened in the meantime keeps the focus.
    juce::MessageManager::callAsync ([gate]
                                     {
                                         if (gate == nullptr || gate->isShowingPrompt())
                                             return;

                                         gate->view.getTopLevelComponent()->toFront (true);
                                         gate->view.grabKeyboardFocus(); });
}

} // namespace keyloom
