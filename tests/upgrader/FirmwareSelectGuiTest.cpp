#include "FirmwareSelectComponent.h"
#include "FirmwareServer.h"
#include "UpgraderState.h"

#include <gtest/gtest.h>

namespace keyloom
{

// The version chooser in a real modal dialog, as the wizard runs it; needs an X display.
namespace test
{
    namespace
    {
        class FirmwareSelectGui : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty())
                    << "needs an X display: run through scripts/run-under-xvfb";

                list.appendChild (juce::ValueTree ("firmware", { { FirmwareIndexIds::pid, "156" }, { FirmwareIndexIds::name, "Vantor" }, { FirmwareIndexIds::version, "2.1" }, { FirmwareIndexIds::fw, "vantor_2.1.bin" } }), nullptr);
            }

            void TearDown() override { upgraderState().autoMode = false; }

            // Runs the dialog until it closes; act runs once it is open. A dialog still open after
            // five seconds is ended with -1, a result neither button gives.
            int runDialog (std::function<void (FirmwareSelectComponent&)> act)
            {
                juce::DialogWindow::LaunchOptions options;
                auto* chooser = new FirmwareSelectComponent (list);
                options.content.setOwned (chooser);
                options.dialogTitle = "Firmware Version";
                options.escapeKeyTriggersCloseButton = true;
                options.useNativeTitleBar = true;
                options.resizable = false;

                if (act != nullptr)
                    juce::MessageManager::callAsync ([chooser, act]
                                                     { act (*chooser); });

                // A timer of the test's own, stopped when the dialog is done, so nothing is left pending.
                struct Deadline final : public juce::Timer
                {
                    void timerCallback() override
                    {
                        stopTimer();

                        if (auto* open = juce::ModalComponentManager::getInstance()->getModalComponent (0))
                            open->exitModalState (-1);
                    }
                } deadline;

                deadline.startTimer (5000);
                return options.runModal();
            }

            juce::ValueTree list { "firmwares" };
        };
    } // namespace

    TEST_F (FirmwareSelectGui, OkEndsTheDialogWithOne)
    {
        EXPECT_EQ (runDialog ([] (FirmwareSelectComponent& chooser)
                              { chooser.getOkButton().triggerClick(); }),
                   1);
    }

    TEST_F (FirmwareSelectGui, CancelClosesTheDialogWithZero)
    {
        EXPECT_EQ (runDialog ([] (FirmwareSelectComponent& chooser)
                              { chooser.getCancelButton().triggerClick(); }),
                   0);
    }

    TEST_F (FirmwareSelectGui, InAutoModeOkIsClickedAtOnce)
    {
        upgraderState().autoMode = true;
        EXPECT_EQ (runDialog (nullptr), 1);
    }
} // namespace test

} // namespace keyloom
