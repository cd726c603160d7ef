#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace keyloom
{

// Every box and file chooser the editor opens, in one place. Each returns at once and answers
// later, on the message thread, through its callback. The defaults are JUCE's asynchronous
// windows; tests put scripted answers in their place.
struct EditorPrompts
{
    // A box with an OK button; closed is called once it is gone.
    std::function<void (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message, std::function<void()> closed)> tell;

    // A question with buttons; answered with the index of the button pressed. Return presses the
    // default button; the last button stands for closing the box (Escape).
    std::function<void (const juce::String& title, const juce::String& message, const juce::StringArray& buttons, int defaultButton, std::function<void (int)> answered)> ask;

    // A file to save to or to open, matching "*.keyloom", starting in a folder; answered with a
    // default-constructed File when cancelled.
    std::function<void (bool saving, const juce::String& title, const juce::File& startFolder, std::function<void (const juce::File&)> chosen)> chooseFile;

    static EditorPrompts windows();
};

} // namespace keyloom
