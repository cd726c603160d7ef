/*
 * Takes the wizard from step 2 towards step 3 against web servers on this machine. The fixture
 * writes an image into a folder, serves the folder and points the firmware server setting at it;
 * the tests write the index, queue an answer to the version dialog where one is expected, press
 * the button of step 3 and look at dialogs, messages, status text, current step and loaded image
 * size. The press returns once the step has ended and the message loop runs meanwhile, so answers,
 * timers and status watches must be in place before it.
 */
#include "FirmwareSelectComponent.h"
#include "FirmwareTestSupport.h"
#include "LocalWebServer.h"
#include "WizardTestSupport.h"

#include <juce_cryptography/juce_cryptography.h>

namespace keyloom
{

// The wizard's firmware step in server mode, against a web server on this computer.
namespace test
{
    namespace
    {
        /** Notes each text a label shows while the message loop runs. */
        struct StatusWatch final : private juce::Timer
        {
            // The label is sampled every 20 ms, so a text replaced sooner can be missed. It is
            // held by reference and must outlive the watch; in the tests the watch is declared
            // after the wizard and so goes first.
            explicit StatusWatch (juce::Label& labelToWatch)
                : label (labelToWatch)
            {
                startTimer (20);
            }

            ~StatusWatch() override { stopTimer(); }

            void timerCallback() override { seen.addIfNotAlreadyThere (label.getText()); }

            juce::Label& label;
            juce::StringArray seen;
        };

        struct WizardWithServer : public WizardTest
        {
            void SetUp() override
            {
                WizardTest::SetUp();
                SKIP_WITHOUT_LOCAL_WEB_SERVERS();
                files = folder.getFile().getChildFile ("site");
                ASSERT_TRUE (files.createDirectory());
                // 1024 bytes from a fixed seed, so the content and its SHA-256 are the same in
                // each run.
                image.setSize (1024);
                juce::Random (7).fillBitsRandomly (image.getData(), image.getSize());
                // create() also makes the missing v21 folder, which has to exist before the data
                // is written.
                ASSERT_TRUE (files.getChildFile ("v21/vantor_2.1.bin").create().wasOk());
                ASSERT_TRUE (files.getChildFile ("v21/vantor_2.1.bin").replaceWithData (image.getData(), image.getSize()));
                server = std::make_unique<LocalWebServer> (LocalWebServer::Kind::http, files);
                ASSERT_TRUE (server->isAnswering()) << server->describe();
                setting = std::make_unique<FirmwareServerSetting> (server->url (""));
            }

            void TearDown() override
            {
                // Undone in reverse order: the setting goes while the server it names still runs.
                // When SetUp ended early these pointers can be null, and reset() then does
                // nothing.
                setting.reset();
                server.reset();
                WizardTest::TearDown();
            }

            // Assigning straight away would build the new setting before destroying the old one,
            // whose restore would then undo the new address.
            void useServer (const juce::String& base)
            {
                setting.reset(); // restores the variable before it is set again
                setting = std::make_unique<FirmwareServerSetting> (base);
            }

            // Replaces the whole index, so entries from an earlier call are gone.
            void serveIndex (const juce::String& entries)
            {
                ASSERT_TRUE (files.getChildFile ("firmware.xml").replaceWithText ("<firmwares>" + entries + "</firmwares>"));
            }

            // The values go into the XML unescaped, so they must not hold quotes, ampersands or
            // angle brackets. Without a digest the sha256 attribute is left out, not written
            // empty.
            juce::String entry (const juce::String& pid, const juce::String& version, const juce::String& fw, const juce::String& sha256 = {})
            {
                return "<firmware pid=\"" + pid + "\" name=\"Vantor\" version=\"" + version + "\" fw=\"" + fw + "\""
                       + (sha256.isEmpty() ? juce::String() : " sha256=\"" + sha256 + "\"") + "/>";
            }

            // The version chooser's answer: note what it offers, then OK (1) or Cancel (0).
            ScriptedPrompts::DialogAnswer chooseVersion (int result)
            {
                // The returned function writes to the fixture's offered and preselected when the
                // dialog is answered. It leaves the selection as it is, so OK takes the
                // preselected version.
                return [this, result] (juce::Component& content)
                {
                    // The cast is to a reference, so it throws if some other dialog is shown.
                    auto& chooser = dynamic_cast<FirmwareSelectComponent&> (content);

                    for (int i = 0; i < chooser.getVersionBox().getNumItems(); ++i)
                        offered.add (chooser.getVersionBox().getItemText (i));

                    preselected = chooser.getVersionBox().getText();
                    return result;
                };
            }

            juce::File files;
            juce::MemoryBlock image;
            std::unique_ptr<LocalWebServer> server;
            std::unique_ptr<FirmwareServerSetting> setting;
            // Filled by chooseVersion and not cleared, so a second dialog in one test would add to
            // it.
            juce::StringArray offered;
            juce::String preselected;
        };
    } // namespace

    TEST_F (WizardWithServer, SelectVersionDownloadsTheChosenEntryAndLoadsIt)
    {
        // The second entry's pid has a leading space and must still count as the Vantor's; the
        // entry for 161 must not be offered.
        serveIndex (entry ("156", "2.1", "v21/vantor_2.1.bin", juce::SHA256 (image).toHexString()) + entry (" 156", "2.0", "v20/vantor_2.0.bin")
                    + entry ("161", "3.0", "surel_3.0.bin"));
        auto wizard = makeWizard (vantorProduct, true);
        wizard->setStep (2);
        prompts.dialogAnswers.push_back (chooseVersion (1));

        press (*wizard, 3);

        EXPECT_EQ (prompts.dialogTitles, juce::StringArray ("Firmware Version"));
        EXPECT_EQ (offered, juce::StringArray ({ "Vantor V2.1", "Vantor V2.0" }));
        EXPECT_EQ (preselected, "Vantor V2.1");
        EXPECT_TRUE (prompts.boxes.empty());
        EXPECT_EQ (prompts.fileChooserOpenings, 0);
        EXPECT_EQ (wizard->getCurrentStep(), 3);
        // The engine must report all 1024 bytes although the downloaded file is already gone.
        EXPECT_EQ (wizard->getFlashEngine()->getImageSize(), 1024);
        EXPECT_FALSE (wizard->getFlashEngine()->getFirmwareFile().exists()) << "the download's temporary file is deleted";
        EXPECT_EQ (server->countRequests ("GET /v21/vantor_2.1.bin"), 1);
    }

    TEST_F (WizardWithServer, WhatTheUserSeesWhenTheServerHasNoImage)
    {
        // Three outcomes: without a usable entry the local file chooser opens; a cancelled version
        // dialog leads to nothing more; a failed download or check gives one message and no file
        // chooser. The wrong digest is "ab" 32 times, 64 hex digits, so it has the length of a
        // SHA-256 and fails on its value. In the last row the path contains the Vantor's file
        // name, but the part after the final slash is what gets judged.
        const struct
        {
            const char* name;
            juce::String index; // none: the index is missing (404)
            // Has no effect in the rows where no version dialog opens.
            int versionAnswer;
            juce::StringArray dialogs;
            juce::String message;
            int fileChooserOpenings;
        } cases[] = {
            { "no index", {}, 1, {}, {}, 1 },
            { "entries only for the Surel", entry ("161", "3.0", "surel_3.0.bin"), 1, {}, {}, 1 },
            { "version dialog cancelled", entry ("156", "2.1", "v21/vantor_2.1.bin"), 0, { "Firmware Version" }, {}, 0 },
            { "the file is missing", entry ("156", "2.2", "v22/vantor_2.2.bin"), 1, { "Firmware Version" }, "Could not download firmware file\nthe server answered with status 404", 0 },
            { "a digest that does not match", entry ("156", "2.1", "v21/vantor_2.1.bin", juce::String::repeatedString ("ab", 32)), 1, { "Firmware Version" }, "Could not download firmware file\nthe file does not match the index's SHA-256", 0 },
            { "another product's file", entry ("156", "2.1", "v21/vantor_2.1.bin/../surel_2.1.bin"), 1, { "Firmware Version" }, "Could not download firmware file\n\"surel_2.1.bin\" is not a firmware file of Vantor", 0 },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // Removes the index of the row before; the row without an index would otherwise still
            // find one.
            files.getChildFile ("firmware.xml").deleteFile();

            if (c.index.isNotEmpty())
                serveIndex (c.index);

            auto wizard = makeWizard (vantorProduct, true);
            ScriptedPrompts answers;
            answers.dialogAnswers.push_back (chooseVersion (c.versionAnswer));
            wizard->setStep (2);

            press (*wizard, 3);

            EXPECT_EQ (answers.dialogTitles, c.dialogs);
            EXPECT_EQ (answers.messages().joinIntoString ("|"), c.message);

            if (c.message.isNotEmpty())
            {
                EXPECT_EQ (answers.boxes[0].title, "Firmware Download");
            }

            EXPECT_EQ (answers.fileChooserOpenings, c.fileChooserOpenings);
            // Whatever went wrong, the wizard stays at step 2 with the button of step 3 enabled
            // and no image loaded, so the step can be tried again.
            EXPECT_EQ (wizard->getCurrentStep(), 2);
            EXPECT_TRUE (wizard->getStepButton (3).isEnabled());
            EXPECT_EQ (wizard->getFlashEngine()->getImageSize(), 0);
        }
    }
    // A server that holds a request up: the wait says what it is, ends within its limits or on Escape
    // or the close button, and ends as a failed download does, the temporary file deleted.
    TEST_F (WizardWithServer, AStalledDownloadEndsWithItsReason)
    {
        LocalWebServer stalling (LocalWebServer::Kind::misbehaving, files);
        ASSERT_TRUE (stalling.isAnswering()) << stalling.describe();
        serveIndex (entry ("156", "2.1", "stall/vantor_2.1.bin"));
        useServer (stalling.url (""));

        const struct
        {
            const char* name;
            // The first number is the longest pause without data, in ms: 2000 gives the "2 s" in
            // the reason. Rows with {} keep the default limits and are ended by the user's action
            // instead.
            ServerLimits limits;
            std::function<void (FirmwareUpgradeComponent&)> meanwhile; // 1.5 s into the step
            juce::String reason;
        } cases[] = {
            { "no data within the limit", { 2000, 60000 }, [] (FirmwareUpgradeComponent&) {}, "timed out: no data for 2 s" },
            { "Escape", {}, [] (FirmwareUpgradeComponent& wizard)
              { pressKey (wizard, juce::KeyPress::escapeKey); },
              "cancelled" },
            { "the close button", {}, [] (FirmwareUpgradeComponent& wizard)
              { wizard.userTriedToCloseWindow(); },
              "cancelled" },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            environment.serverLimits = c.limits;
            auto wizard = makeWizard (vantorProduct, true);
            ScriptedPrompts answers;
            answers.dialogAnswers.push_back (chooseVersion (1));
            wizard->setStep (2);

            StatusWatch statuses (wizard->getStatusLabel());
            // Queued before the press, which does not return until the download has ended. The
            // callback uses wizard and c by reference, so it has to fire within the round: the
            // first row waits 2000 ms for data, longer than these 1500.
            juce::Timer::callAfterDelay (1500, [&]
                                         { c.meanwhile (*wizard); });

            press (*wizard, 3);

            // The bytes e2 80 a6 are the UTF-8 form of the ellipsis, hence the explicit
            // CharPointer_UTF8. The 25 % shows that the download had made progress before it
            // stalled.
            EXPECT_TRUE (statuses.seen.contains (juce::String (juce::CharPointer_UTF8 ("Downloading\xe2\x80\xa6 25 %")))) << statuses.seen.joinIntoString ("|");
            EXPECT_EQ (answers.messages(), juce::StringArray ("Could not download firmware file\n" + c.reason));
            EXPECT_EQ (wizard->getCurrentStep(), 2);
            EXPECT_EQ (enabledButtons (*wizard), std::vector<bool> ({ true, true, true, true, false }));
            EXPECT_FALSE (wizard->getFirmwareFile().exists()) << "the download's temporary file is deleted";
            EXPECT_EQ (wizard->getFlashEngine()->getImageSize(), 0);
        }
    }

    // When the server gives no list, the local file is asked for and the status line says why.
    TEST_F (WizardWithServer, TheStatusLineSaysWhyTheFileIsAskedFor)
    {
        LocalWebServer silent (LocalWebServer::Kind::silent, files);
        LocalWebServer redirecting (LocalWebServer::Kind::misbehaving, files);
        ASSERT_TRUE (silent.isAnswering()) << silent.describe();
        ASSERT_TRUE (redirecting.isAnswering()) << redirecting.describe();
        // Meant for the last row, where the fixture's own server does answer but lists just a
        // Surel; that must give a different reason from a server that yields no list.
        serveIndex (entry ("161", "3.0", "surel_3.0.bin"));

        const std::pair<juce::String, const char*> cases[] = {
            { silent.url (""), "The firmware server did not answer; choose a firmware file." },
            { redirecting.url ("to-plain-http/"), "The firmware server did not answer; choose a firmware file." },
            { server->url (""), "The firmware server offers no firmware for this unit; choose a firmware file." },
        };

        for (const auto& [base, reason] : cases)
        {
            SCOPED_TRACE (base);
            useServer (base);
            auto wizard = makeWizard (vantorProduct, true);
            ScriptedPrompts answers;
            wizard->setStep (2);

            press (*wizard, 3);

            EXPECT_EQ (answers.fileChooserOpenings, 1);
            // The reason goes to the status line and not into a box, so nothing but the file
            // chooser interrupts the user.
            EXPECT_TRUE (answers.boxes.empty());
            EXPECT_EQ (wizard->getStatusLabel().getText(), reason);
        }

        // The silent server takes seconds to give up on; meanwhile the status line says what runs.
        useServer (silent.url (""));
        auto wizard = makeWizard (vantorProduct, true);
        wizard->setStep (2);
        // The text looked for is replaced when the step ends, so it has to be caught while the
        // press runs; reading the label afterwards would be too late.
        StatusWatch statuses (wizard->getStatusLabel());

        press (*wizard, 3);

        EXPECT_TRUE (statuses.seen.contains (juce::String (juce::CharPointer_UTF8 ("Contacting the firmware server\xe2\x80\xa6")))) << statuses.seen.joinIntoString ("|");
    }

} // namespace test

} // namespace keyloom
