/*
 * Holds the upgrader's questions and messages as a set of replaceable functions, by default shown
 * as JUCE windows. upgradePrompts hands out one shared set by reference, so replacing a function
 * there changes it for later callers. The default inform, ask and chooseFile block until answered,
 * while askWhileWorking returns at once and reports through a callback. The two functions at the
 * end let a dialog's content close the window around it.
 */
#include "UpgradePrompts.h"

#include "ChooserDialog.h"

namespace keyloom
{
namespace
{
    UpgradePrompts modalWindows()
    {
        UpgradePrompts prompts;

        prompts.inform = [] (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message)
        { juce::AlertWindow::showMessageBox (icon, title, message); };

        prompts.ask = [] (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message, const juce::String& yesText, const juce::String& noText)
        { return juce::AlertWindow::showOkCancelBox (icon, title, message, yesText, noText, nullptr, nullptr); };

        // The box deletes itself when dismissed, and answered then gets true for yes or Escape (1
        // or 0) and false for no (2). A withdrawn box (3) does not call answered.
        prompts.askWhileWorking = [] (const juce::String& title, const juce::String& message, const juce::String& yesText, const juce::String& noText, std::function<void (bool)> answered)
        {
            constexpr int yes = 1, no = 2, withdrawn = 3;
            auto* box = new juce::AlertWindow (title, message, juce::MessageBoxIconType::QuestionIcon);
            box->addButton (yesText, yes, juce::KeyPress (juce::KeyPress::returnKey));
            box->addButton (noText, no);
            // Escape closes the box with 0, which keeps the default: a second Escape from a
            // worried user must not take the second answer.
            box->enterModalState (true, juce::ModalCallbackFunction::create ([answered] (int result)
                                                                             {
                                                                                 if (result != withdrawn)
                                                                                     answered (result != no); }),
                                  true);

            // The safe pointer turns null once the box is deleted, so withdrawing after an answer
            // does nothing.
            return UpgradePrompts::Withdraw ([box = juce::Component::SafePointer<juce::AlertWindow> (box)]
                                             {
                                                 if (box != nullptr)
                                                     box->exitModalState (withdrawn); });
        };

        prompts.runDialog = runChooserDialog;

        prompts.chooseFile = [] (const juce::String& title, const juce::File& start, const juce::String& filter)
        {
            juce::FileChooser chooser (title, start, filter);
            // A cancelled choice gives an empty File, which callers must check for.
            return chooser.browseForFileToOpen() ? chooser.getResult() : juce::File();
        };

        return prompts;
    }
} // namespace

UpgradePrompts& upgradePrompts()
{
    static UpgradePrompts prompts = modalWindows();
    return prompts;
}

void closeEnclosingDialog (juce::Component& content)
{
    // Takes the same path as the window's own close button, so the dialog decides how it closes.
    // Content outside a DialogWindow is left alone.
    if (auto* dialog = content.findParentComponentOfClass<juce::DialogWindow>())
        dialog->userTriedToCloseWindow();
}

void endEnclosingDialog (juce::Component& content, int result)
{
    if (auto* dialog = content.findParentComponentOfClass<juce::DialogWindow>())
        dialog->exitModalState (result);
}
} // namespace keyloom
