#pragma once

#include "../MessageLoop.h"
#include "../model/ModelTestSupport.h"

#include "ContentComponent.h"
#include "MapTree.h"

namespace keyloom
{

// The main view on a model of its own, driven as a user would: clicks on surface controls, picks
// in the boxes and keys. Nothing here opens a window.
class EditorTest : public ModelTest
{
protected:
    explicit EditorTest (MidiPorts& ports = MidiPorts::getInstance())
        : view (std::make_unique<ContentComponent> (*model, ports))
    {
        view->prompts.tell = [this] (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message, std::function<void()> closed)
        {
            alerts.add (title + ": " + message);
            alertIcons.push_back (icon);
            closed();
        };

        // Answered at once from the scripted answers; without one the question stays open.
        view->prompts.ask = [this] (const juce::String& title, const juce::String& message, const juce::StringArray& buttons, int defaultButton, std::function<void (int)> answered)
        {
            questions.add (title + ": " + message + " [" + buttons.joinIntoString ("|") + "; default " + buttons[defaultButton] + "]");

            if (answers.isEmpty())
            {
                openQuestion = [buttons, answered] (const juce::String& button)
                { answered (buttons.indexOf (button)); };
                return;
            }

            const auto button = answers[0];
            answers.remove (0);
            ASSERT_TRUE (buttons.contains (button)) << button;
            answered (buttons.indexOf (button));
        };

        // Answered at once with the next scripted file; without one the chooser stays open.
        view->prompts.chooseFile = [this] (bool saving, const juce::String& title, const juce::File& startFolder, std::function<void (const juce::File&)> chosen)
        {
            choosers.add (title + (saving ? " (save)" : " (open)"));
            chooserStarts.add (startFolder);

            if (chosenFiles.isEmpty())
            {
                openChooser = chosen;
                return;
            }

            const auto file = chosenFiles.getReference (0);
            chosenFiles.remove (0);
            chosen (file);
        };
    }

    std::unique_ptr<ContentComponent> view;
    juce::StringArray alerts; // what the view told the user, "title: message"
    std::vector<juce::MessageBoxIconType> alertIcons;

    juce::StringArray questions; // "title: message [buttons; default button]"
    juce::StringArray answers; // the buttons the next questions are answered with
    std::function<void (const juce::String& button)> openQuestion; // of a question left open

    juce::StringArray choosers; // "title (save)" or "title (open)"
    juce::Array<juce::File> chooserStarts;
    juce::Array<juce::File> chosenFiles; // what the next choosers answer (File() cancels)
    std::function<void (const juce::File&)> openChooser; // of a chooser left open

    // Answers the open chooser or question and forgets it.
    void closeChooser (const juce::File& file)
    {
        ASSERT_TRUE (openChooser != nullptr);
        std::exchange (openChooser, nullptr) (file);
    }

    void answerOpenQuestion (const juce::String& button)
    {
        ASSERT_TRUE (openQuestion != nullptr);
        std::exchange (openQuestion, nullptr) (button);
    }

    // The surface button of a control id, as the view's loops find it.
    MappableButton* buttonOf (int id) const
    {
        for (auto* section : { static_cast<juce::Component*> (&view->getMixerSection()), static_cast<juce::Component*> (&view->getControlSection()) })
            for (auto* child : section->getChildren())
                if (auto* button = dynamic_cast<MappableButton*> (child); button != nullptr && button->getControlId() == id)
                    return button;

        return nullptr;
    }

    // Clicks like the mouse does: the click reaches the listeners through the message loop.
    static void click (juce::Button& button)
    {
        button.triggerClick();
        dispatchWhatIsQueued();
    }

    // Runs the message loop until every message queued so far has been handled. JUCE on Windows
    // dispatches one message per round, so a loop run for a fixed time can end before a busy
    // machine reaches the last of them (after a timer's message queued first, say), and the click
    // would land in the next step of the test.
    static void dispatchWhatIsQueued()
    {
        auto reached = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([reached]
                                         { *reached = true; });

        while (! *reached)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }

    // Send Data as a user clicks it; returns once the transfer it started, if any, has ended and
    // its outcome is shown.
    void clickSend()
    {
        click (view->getSendButton());
        EXPECT_TRUE (dispatchUntil ([this]
                                    { return ! view->isSending(); }))
            << "the transfer did not end";
    }

    void clickControl (int id) const
    {
        auto* button = buttonOf (id);
        ASSERT_NE (button, nullptr) << "no button for control " << id;
        click (*button);
    }

    // A user's pick of an item in a box, by its text.
    static void pick (juce::ComboBox& box, const juce::String& itemText)
    {
        for (int i = 0; i < box.getNumItems(); ++i)
        {
            if (box.getItemText (i) == itemText)
            {
                box.setSelectedItemIndex (i, juce::sendNotificationSync);
                return;
            }
        }

        ADD_FAILURE() << "no item " << itemText << " in the box";
    }

    static void pickIndex (juce::ComboBox& box, int index) { box.setSelectedItemIndex (index, juce::sendNotificationSync); }

    // The mode as the user chooses it: the mode picker, then for a user mode the protocol picker.
    void chooseMode (ControlMode mode)
    {
        pickIndex (view->getModeBox(), juce::jmin (static_cast<int> (mode), 3));

        if (isUserMode (mode))
            pickIndex (view->getProtocolBox(), mode == ControlMode::UserHui ? 1 : 0);

        ASSERT_EQ (model->getCurrentMode(), mode);
    }

    void press (int keyCode) const { view->keyPressed (juce::KeyPress (keyCode)); }

    static juce::String selectedText (const juce::ComboBox& box) { return box.getText(); }

    int property (int id, const juce::Identifier& name) const { return model->getControl (id)[name]; }
};

} // namespace keyloom
