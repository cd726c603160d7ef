/*
 * Builds the set of prompts that open real JUCE windows: a message box, a question and a file
 * chooser. Each function starts its window and returns at once, so whatever the callback needs
 * later is captured by value.
 */
#include "EditorPrompts.h"

#include <memory>

namespace keyloom
{

EditorPrompts EditorPrompts::windows()
{
    EditorPrompts prompts;

    prompts.tell = [] (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message, std::function<void()> closed)
    {
        juce::AlertWindow::showMessageBoxAsync (icon, title, message, {}, nullptr, juce::ModalCallbackFunction::create ([closed] (int)
                                                                                                                        { closed(); }));
    };

    prompts.ask = [] (const juce::String& title, const juce::String& message, const juce::StringArray& buttons, int defaultButton, std::function<void (int)> answered)
    {
        auto* box = new juce::AlertWindow (title, message, juce::MessageBoxIconType::QuestionIcon);

        // Button results start at 1, since 0 means the box was closed without a button. With three
        // buttons the results are 1, 2 and 3, and the third also takes Escape.
        for (int i = 0; i < buttons.size(); ++i)
            box->addButton (buttons[i],
                            i + 1,
                            i == defaultButton ? juce::KeyPress (juce::KeyPress::returnKey) : juce::KeyPress(),
                            i == buttons.size() - 1 ? juce::KeyPress (juce::KeyPress::escapeKey) : juce::KeyPress());

        // The box deletes itself when it closes. Closed in any other way (result 0) it counts as
        // the last button.
        const auto last = buttons.size() - 1;
        // Turns the result back into an index: of three buttons the second gives 2 and answers 1,
        // while 0 answers 2.
        box->enterModalState (true, juce::ModalCallbackFunction::create ([answered, last] (int result)
                                                                         { answered (result > 0 ? result - 1 : last); }),
                              true);
    };

    prompts.chooseFile = [] (bool saving, const juce::String& title, const juce::File& startFolder, std::function<void (const juce::File&)> chosen)
    {
        // Shared, because std::function needs a callable that can be copied.
        auto chooser = std::make_shared<juce::FileChooser> (title, startFolder, "*.keyloom", true);
        // No overwrite warning is requested in save mode, so the caller has to ask before
        // replacing a file.
        auto flags = juce::FileBrowserComponent::canSelectFiles
                     | (saving ? juce::FileBrowserComponent::saveMode : juce::FileBrowserComponent::openMode);

        // The chooser lives until it has answered.
        chooser->launchAsync (flags, [chooser, chosen] (const juce::FileChooser& answered)
                              { chosen (answered.getResult()); });
    };

    return prompts;
}

} // namespace keyloom
