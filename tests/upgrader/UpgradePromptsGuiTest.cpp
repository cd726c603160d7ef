/*
 * Opens the real question box and answers it by key or click, to check that Return and Escape let
 * the work go on and the Stop button ends it. The question does not block: askWhileWorking returns
 * a function that withdraws it, and the answer arrives through a callback. The test therefore runs
 * the message loop until the answer is there and the box has closed. A last question is withdrawn
 * unanswered, and its callback must stay silent.
 */
#include "../MessageLoop.h"
#include "UpgradePrompts.h"

#include <gtest/gtest.h>
#include <optional>

namespace keyloom
{

// The question the wizard asks while a flash runs, as JUCE's real box; needs an X display.
namespace test
{
    namespace
    {
        // Null when nothing is modal or when the modal component is not an AlertWindow, which is
        // how the test can tell that the box has gone.
        juce::AlertWindow* openQuestion()
        {
            return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        }

        // Looks at direct children only and returns null when no button has this text.
        juce::Button* buttonReading (juce::Component& box, const juce::String& text)
        {
            for (auto* child : box.getChildren())
                if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == text)
                    return button;

            return nullptr;
        }

        // As the box's window passes on a key it was given.
        void press (juce::Component& box, int keyCode) { box.keyPressed (juce::KeyPress (keyCode)); }

        struct Answering
        {
            const char* how;
            std::function<void (juce::AlertWindow&)> answer;
            bool expectedContinue;
        };
    } // namespace

    TEST (UpgradePromptsGui, TheQuestionWhileWorkingStopsOnlyOnItsSecondButton)
    {
        ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
            << "needs an X display: run through scripts/run-under-xvfb";

        const Answering cases[] = {
            { "Return", [] (juce::AlertWindow& box)
              { press (box, juce::KeyPress::returnKey); },
              true },
            // A worried user's second Escape must not stop a flash.
            { "Escape", [] (juce::AlertWindow& box)
              { press (box, juce::KeyPress::escapeKey); },
              true },
            { "a click on Stop", [] (juce::AlertWindow& box)
              { buttonReading (box, "Stop")->triggerClick(); },
              false },
        };

        for (const auto& c : cases)
        {
            std::optional<bool> answer;
            const auto withdraw = upgradePrompts().askWhileWorking ("Firmware Upgrade", "Stop the upgrade?", "Continue", "Stop", [&] (bool continueFlash)
                                                                    { answer = continueFlash; });
            // The box must be up as soon as askWhileWorking returns, with no message loop run in
            // between.
            auto* box = openQuestion();
            ASSERT_NE (box, nullptr) << c.how;
            ASSERT_NE (buttonReading (*box, "Stop"), nullptr);

            c.answer (*box);

            // Both conditions matter: a triggered click is delivered through the message loop, and
            // a box still closing could be mistaken by openQuestion for the next round's.
            EXPECT_TRUE (dispatchUntil ([&]
                                        { return answer.has_value() && openQuestion() == nullptr; }))
                << c.how;
            EXPECT_EQ (answer, c.expectedContinue) << c.how;
            withdraw(); // after the answer it does nothing
        }

        // Set by either answer, so it shows whether the callback ran at all.
        bool answered = false;
        const auto withdraw = upgradePrompts().askWhileWorking ("Firmware Upgrade", "Stop the upgrade?", "Continue", "Stop", [&] (bool)
                                                                { answered = true; });
        withdraw();
        EXPECT_TRUE (dispatchUntil ([]
                                    { return openQuestion() == nullptr; }));
        EXPECT_FALSE (answered) << "a withdrawn question was answered";
    }
} // namespace test

} // namespace keyloom
