#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace keyloom
{
/** Every box, dialog and file chooser the upgrader shows, in one place. Each blocks until the user
    answers, except askWhileWorking, and none is shown while device work runs, except
    askWhileWorking. The defaults are JUCE's windows; tests put scripted answers in their place.
    Message thread only. */
struct UpgradePrompts
{
    /** Withdraws a question that has not been answered: closes it, and its answer never comes. */
    using Withdraw = std::function<void()>;

    /** A box with an OK button. */
    std::function<void (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message)> inform;

    /** An OK/Cancel box with the given icon and button texts; true for the first. */
    std::function<bool (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message, const juce::String& yesText, const juce::String& noText)> ask;

    /** A question asked while device work goes on: returns at once, and answered is called later
        with true for the first button (the default, which Return and Escape take) or false for the
        second, which only a click takes, unless the question is withdrawn first. */
    std::function<Withdraw (const juce::String& title, const juce::String& message, const juce::String& yesText, const juce::String& noText, std::function<void (bool yes)> answered)> askWhileWorking;

    /** A dialog with content (not owned), centred on centreAround, with a native title bar, not
        resizable; returns the modal result (0 when closed). */
    std::function<int (juce::Component& content, const juce::String& title, juce::Component* centreAround, bool escapeCloses)> runDialog;

    /** A file to open, matching filter; a default-constructed File when cancelled. */
    std::function<juce::File (const juce::String& title, const juce::File& start, const juce::String& filter)> chooseFile;
};

/** The prompts of this process; JUCE's modal windows unless replaced. */
UpgradePrompts& upgradePrompts();

/** Asks the dialog window that holds content to close as its close button would (result 0). */
void closeEnclosingDialog (juce::Component& content);

/** Ends the modal state of the dialog window that holds content with result. */
void endEnclosingDialog (juce::Component& content, int result);
} // namespace keyloom
