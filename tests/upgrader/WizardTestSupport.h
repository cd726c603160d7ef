#pragma once

#include "../MessageLoop.h"
#include "FirmwareUpgradeComponent.h"
#include "FlashEngine.h"
#include "UpgradeDeviceSelectComponent.h"
#include "UpgradePrompts.h"
#include "UpgradeTestSupport.h"
#include "UpgraderState.h"

#include <atomic>
#include <deque>

namespace keyloom
{

namespace test
{
    /** Answers the upgrader's boxes and dialogs from a script and keeps what the user would have read. */
    struct ScriptedPrompts
    {
        struct Box
        {
            juce::MessageBoxIconType icon;
            juce::String title, message;
        };

        using DialogAnswer = std::function<int (juce::Component& content)>;

        std::vector<Box> boxes;
        std::vector<Box> questions;
        juce::StringArray dialogTitles;
        std::deque<DialogAnswer> dialogAnswers; // answers in turn, then otherDialogs
        DialogAnswer otherDialogs; // when empty, a dialog with no answer left is closed (0)
        bool answerYes = true;
        std::deque<bool> answersInTurn; // for the boxes asked, before answerYes
        bool continueWhileWorking = true; // the answer to a question asked while work goes on
        std::atomic<int> askedWhileWorking { 0 };
        std::atomic<int> answeredWhileWorking { 0 };
        juce::File fileToChoose; // none: the file chooser is cancelled
        int fileChooserOpenings = 0;

        UpgradePrompts previous = upgradePrompts();

        ScriptedPrompts()
        {
            auto& prompts = upgradePrompts();
            prompts.inform = [this] (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message)
            { boxes.push_back ({ icon, title, message }); };
            prompts.ask = [this] (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message, const juce::String&, const juce::String&)
            {
                questions.push_back ({ icon, title, message });

                if (answersInTurn.empty())
                    return answerYes;

                const auto answer = answersInTurn.front();
                answersInTurn.pop_front();
                return answer;
            };
            // Answered a moment later, as a user would, unless withdrawn first.
            prompts.askWhileWorking = [this] (const juce::String& title, const juce::String& message, const juce::String&, const juce::String&, std::function<void (bool)> answered)
            {
                questions.push_back ({ juce::MessageBoxIconType::QuestionIcon, title, message });
                ++askedWhileWorking;
                auto withdrawn = std::make_shared<bool> (false);
                juce::MessageManager::callAsync ([this, withdrawn, answered, answer = continueWhileWorking]
                                                 {
                                                 if (! *withdrawn)
                                                     answered (answer);

                                                 ++answeredWhileWorking; });
                return UpgradePrompts::Withdraw ([withdrawn]
                                                 { *withdrawn = true; });
            };
            prompts.runDialog = [this] (juce::Component& content, const juce::String& title, juce::Component*, bool)
            {
                dialogTitles.add (title);

                if (dialogAnswers.empty())
                    return otherDialogs != nullptr ? otherDialogs (content) : 0;

                auto answer = std::move (dialogAnswers.front());
                dialogAnswers.pop_front();
                return answer (content);
            };
            prompts.chooseFile = [this] (const juce::String&, const juce::File&, const juce::String&)
            {
                ++fileChooserOpenings;
                return fileToChoose;
            };
        }

        ~ScriptedPrompts() { upgradePrompts() = previous; }

        juce::StringArray messages() const
        {
            juce::StringArray result;

            for (const auto& box : boxes)
                result.add (box.message);

            return result;
        }
    };

    /** A device chooser answer: pick the entry with this text (or keep the preselection when empty) and
    press "OK"; a refused "OK" is followed by Cancel, as a user would. */
    inline ScriptedPrompts::DialogAnswer pickPort (juce::String text = {}, bool* refused = nullptr)
    {
        return [text, refused] (juce::Component& content)
        {
            auto& chooser = dynamic_cast<UpgradeDeviceSelectComponent&> (content);
            auto& box = chooser.getPortBox();

            for (int i = 0; i < box.getNumItems() && text.isNotEmpty(); ++i)
                if (box.getItemText (i) == text)
                    box.setSelectedItemIndex (i, juce::sendNotificationSync);

            const auto accepted = chooser.isSelectionAcceptable();

            if (refused != nullptr)
                *refused = ! accepted;

            return accepted ? 1 : 0;
        };
    }

    /** Holds a wizard in a modal dialog window, as the editor does, and keeps each title the window
    takes, whether closing was allowed then, and the result the wizard ends the dialog with. */
    class TitleWatch final : private juce::ComponentListener
    {
    public:
        explicit TitleWatch (FirmwareUpgradeComponent& wizardToWatch)
            : wizard (wizardToWatch)
        {
            window.setContentNonOwned (&wizard, true);
            window.addComponentListener (this);
            window.enterModalState (false, juce::ModalCallbackFunction::create ([result = closedWith] (int modalResult)
                                                                                { *result = modalResult; }));
        }

        ~TitleWatch() override
        {
            window.removeComponentListener (this);
            window.exitModalState (0);
            window.clearContentComponent();
        }

        juce::StringArray titles;
        std::vector<bool> closingAllowed;
        std::shared_ptr<int> closedWith = std::make_shared<int> (-1); // -1 while open

    private:
        void componentNameChanged (juce::Component&) override
        {
            titles.add (window.getName());
            closingAllowed.push_back (wizard.isClosingAllowed());
        }

        FirmwareUpgradeComponent& wizard;
        juce::DialogWindow window { {}, juce::Colours::white, false, false };
    };

    /** The upgrader's process-wide state as a new process has it. */
    inline void resetUpgraderState() { upgraderState() = UpgraderState(); }

    /** Simulated units on a private bus and simulated time, with scripted prompts. */
    struct WizardTest : public SimulatedUnits
    {
        WizardTest() { resetUpgraderState(); }
        ~WizardTest() override { resetUpgraderState(); }

        std::unique_ptr<FirmwareUpgradeComponent> makeWizard (ProductId product = vantorProduct, bool serverMode = false)
        {
            return std::make_unique<FirmwareUpgradeComponent> (product, serverMode, environment);
        }

        /** Presses the step's button, then runs the message loop until the work it started, and any
        that follows from it, has ended. */
        static void press (FirmwareUpgradeComponent& wizard, int step)
        {
            wizard.buttonClicked (&wizard.getStepButton (step));
            settle (wizard);
        }

        static void settle (FirmwareUpgradeComponent& wizard)
        {
            ASSERT_TRUE (dispatchUntil ([&wizard]
                                        { return ! wizard.isWorking(); }))
                << "the wizard's device work did not end";
        }

        static void pressKey (FirmwareUpgradeComponent& wizard, int keyCode) { wizard.keyPressed (juce::KeyPress (keyCode)); }

        /** Does what a user would ms into the simulated time of the work that runs next: the work
        waits until action has run on the message thread and done() holds. */
        void duringWork (
            int ms,
            std::function<void()> action,
            std::function<bool()> done = []
            { return true; })
        {
            clock.scheduler() (ms, [action = std::move (action), done = std::move (done)]
                               {
                               auto acted = std::make_shared<std::atomic<bool>> (false);
                               juce::MessageManager::callAsync ([action, acted]
                                                                {
                                                                    action();
                                                                    *acted = true; });

                               for (int i = 0; i < 5000 && ! (*acted && done()); ++i)
                                   juce::Thread::sleep (1); });
        }

        void escapeAfter (
            FirmwareUpgradeComponent& wizard,
            int ms,
            std::function<bool()> done = []
            { return true; })
        {
            duringWork (
                ms, [&wizard]
                { pressKey (wizard, juce::KeyPress::escapeKey); },
                std::move (done));
        }

        static std::vector<bool> enabledButtons (FirmwareUpgradeComponent& wizard)
        {
            std::vector<bool> enabled;

            for (int i = 0; i < FirmwareUpgradeComponent::stepCount; ++i)
                enabled.push_back (wizard.getStepButton (i).isEnabled());

            return enabled;
        }

        /** A firmware file of size bytes whose name fits the product. */
        juce::File writeFirmware (const juce::String& name, int size)
        {
            auto file = folder.getFile().getChildFile (name);
            juce::MemoryBlock image ((size_t) size);

            for (int i = 0; i < size; ++i)
                image[i] = (char) (i * 7 + 3);

            file.replaceWithData (image.getData(), image.getSize());
            return file;
        }

        ScriptedPrompts prompts;
        juce::TemporaryFile folder;

        void SetUp() override { ASSERT_TRUE (folder.getFile().createDirectory()); }
        void TearDown() override { folder.getFile().deleteRecursively(); }
    };
} // namespace test

} // namespace keyloom
