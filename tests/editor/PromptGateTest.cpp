#include "PromptGate.h"

#include <gtest/gtest.h>

namespace keyloom
{

namespace
{
    // Prompts that stay open until the test answers them, one kind at a time.
    struct OpenPrompts
    {
        EditorPrompts prompts;
        std::function<void()> closeBox;
        std::function<void (int)> answerQuestion;
        std::function<void (const juce::File&)> chooseFile;

        OpenPrompts()
        {
            prompts.tell = [this] (juce::MessageBoxIconType, const juce::String&, const juce::String&, std::function<void()> closed)
            { closeBox = closed; };
            prompts.ask = [this] (const juce::String&, const juce::String&, const juce::StringArray&, int, std::function<void (int)> answered)
            { answerQuestion = answered; };
            prompts.chooseFile = [this] (bool, const juce::String&, const juce::File&, std::function<void (const juce::File&)> chosen)
            { chooseFile = chosen; };
        }
    };
} // namespace

// Boxes, questions, choosers and a transfer can be open together: the view takes edits again only
// once the last of them is gone.
TEST (PromptGate, HoldsTheViewUntilTheLastOpenPromptIsGone)
{
    OpenPrompts open;
    juce::Component view;
    PromptGate gate (view, open.prompts);
    juce::File chosen;

    gate.tell (juce::MessageBoxIconType::InfoIcon, "Title", "Told");
    gate.ask ("Title", "Asked", { "Yes", "No" }, 0, [] (int) {});
    gate.chooseFile (false, "Title", [&chosen] (const juce::File& file)
                     { chosen = file; });
    gate.hold();

    const std::function<void()> closings[] = {
        [&open]
        { open.closeBox(); },
        [&open]
        { open.answerQuestion (1); },
        [&open]
        { open.chooseFile (juce::File::getCurrentWorkingDirectory().getChildFile ("a.keyloom")); },
        [&gate]
        { gate.release(); },
    };

    for (const auto& close : closings)
    {
        EXPECT_TRUE (gate.isShowingPrompt());
        close();
    }

    EXPECT_FALSE (gate.isShowingPrompt());
    EXPECT_EQ (chosen.getFileName(), "a.keyloom");
}

// A box can outlive the view that opened it (the window closed meanwhile): its answer then reaches
// nothing.
TEST (PromptGate, AnAnswerAfterTheViewIsGoneIsDropped)
{
    OpenPrompts open;
    int answers = 0;

    {
        juce::Component view;
        PromptGate gate (view, open.prompts);
        gate.ask ("Title", "Asked", { "Yes", "No" }, 0, [&answers] (int)
                  { ++answers; });
        gate.chooseFile (true, "Title", [&answers] (const juce::File&)
                         { ++answers; });
    }

    open.answerQuestion (0);
    open.chooseFile (juce::File::getCurrentWorkingDirectory().getChildFile ("a.keyloom"));
    EXPECT_EQ (answers, 0);
}

} // namespace keyloom
