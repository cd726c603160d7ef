#include "../ImageDifference.h"
#include "CloseRequest.h"
#include "EditorProgramGui.h"
#include "LocalWebServer.h"

#include <juce_cryptography/juce_cryptography.h>

namespace keyloom
{

// The upgrade wizard of the real program, with a simulated Vantor, driven as a user would.
namespace
{
    // The centre of step button i, in the wizard's 514 x 464 window.
    juce::Point<int> stepButton (int step) { return { 17 + 96 * step + 45, 102 }; }

    juce::MemoryBlock firmwareImage (int size)
    {
        juce::MemoryBlock image ((size_t) size);

        for (int i = 0; i < size; ++i)
            image[i] = (char) (i * 31 + 7);

        return image;
    }

    // What the simulated unit prints when it leaves upgrade mode holding image (a whole number of
    // 512-byte blocks).
    juce::String unitHolding (const juce::MemoryBlock& image)
    {
        return "leaves firmware-upgrade mode holding " + juce::String ((int) image.getSize()) + " image bytes, SHA-256 " + juce::SHA256 (image).toHexString();
    }
} // namespace

class WizardProgramGui : public EditorProgramGui
{
protected:
    // Opens the wizard from the editor's button, past the warning.
    juce::String openWizard (const juce::String& editorWindow, ChildProgram& keyloom)
    {
        clickUntilWindow (editorWindow, upgradeButton, "Firmware Upgrader about to start", keyloom);
        answerBox ("Firmware Upgrader about to start", keyloom);
        return waitForDialog ("Firmware Upgrade", keyloom);
    }

    bool logShows (const juce::String& name, const juce::String& text, int timeoutMs = 20000)
    {
        const auto log = folder.getChildFile (name + ".log");
        return waitUntil ([&]
                          { return log.loadFileAsString().contains (text); },
                          timeoutMs);
    }

    // Connect, Enter and Activate, each chooser answered with its preselection.
    void connectEnterActivate (const juce::String& wizard, const juce::String& name, ChildProgram& keyloom)
    {
        clickUntilWindow (wizard, stepButton (0), "Choose Your Corvane Device", keyloom);
        pressChooserOk ("Choose Your Corvane Device", keyloom);
        EXPECT_TRUE (waitUntil ([&]
                                { return findWindows ("^Firmware Upgrade: Vantor$", keyloom.getPid()).size() == 1; },
                                10000))
            << keyloom.describe();

        clickAt (wizard, stepButton (1));
        EXPECT_TRUE (logShows (name, "enters firmware-upgrade mode")) << keyloom.describe();

        // Enter ends once the wizard has seen the upgrade-mode port; Activate's chooser then opens.
        clickUntilWindow (wizard, stepButton (2), "Choose Your Corvane Device", keyloom);
        pressChooserOk ("Choose Your Corvane Device", keyloom);
    }

    // M, then the firmware step with a local file of image: its button still reads "Select
    // Version", but it asks for a file. The chooser took the keyboard focus with it: a click on
    // the status line gives it back.
    void loadFileAfterM (const juce::String& wizard, const juce::MemoryBlock& image, ChildProgram& keyloom)
    {
        const auto file = folder.getChildFile ("vantor_2.1.bin");
        ASSERT_TRUE (file.replaceWithData (image.getData(), image.getSize()));

        clickAt (wizard, { 257, 20 });
        pressKey (wizard, "m");
        EXPECT_TRUE (waitUntil ([&]
                                { return findWindows ("^Firmware Upgrade \\[M\\]$", keyloom.getPid()).size() == 1; },
                                5000));
        clickUntilWindow (wizard, stepButton (3), "Choose The Firmware File", keyloom);
        chooseFile ("Choose The Firmware File", file, keyloom);
    }

    void closeWizardAndQuit (const juce::String& wizard, const juce::String& editorWindow, ChildProgram& keyloom)
    {
        EXPECT_TRUE (sendCloseRequest ((unsigned long) wizard.getLargeIntValue()));
        waitForDialogToClose ("Firmware Upgrade.*", keyloom);
        quitWithEscape (editorWindow, keyloom);
    }
};

TEST_F (WizardProgramGui, UpgradesFromALocalFileAfterM)
{
    auto& keyloom = startKeyloomSimulating ("local", "vantor");
    const auto window = waitForWindow (keyloom);
    ASSERT_TRUE (window.isNotEmpty());

    const auto image = firmwareImage (2048);
    const auto wizard = openWizard (window, keyloom);
    ASSERT_TRUE (wizard.isNotEmpty());
    connectEnterActivate (wizard, "local", keyloom);
    loadFileAfterM (wizard, image, keyloom);

    clickAt (wizard, stepButton (4));
    EXPECT_TRUE (logShows ("local", unitHolding (image))) << keyloom.describe();
    answerBox ("Firmware Upgrade Success", keyloom);

    closeWizardAndQuit (wizard, window, keyloom);
}

TEST_F (WizardProgramGui, UpgradesToTheVersionTheServerOffersFirst)
{
    const auto site = folder.getChildFile ("site");
    const auto image = firmwareImage (2560);
    const auto older = firmwareImage (1024);
    ASSERT_TRUE (site.getChildFile ("2.1/vantor_2.1.bin").create().wasOk());
    ASSERT_TRUE (site.getChildFile ("2.1/vantor_2.1.bin").replaceWithData (image.getData(), image.getSize()));
    ASSERT_TRUE (site.getChildFile ("2.0/vantor_2.0.bin").create().wasOk());
    ASSERT_TRUE (site.getChildFile ("2.0/vantor_2.0.bin").replaceWithData (older.getData(), older.getSize()));
    ASSERT_TRUE (site.getChildFile ("firmware.xml")
                     .replaceWithText ("<firmwares>"
                                       "<firmware pid=\"156\" name=\"Vantor\" version=\"2.1\" fw=\"2.1/vantor_2.1.bin\" sha256=\""
                                       + juce::SHA256 (image).toHexString() + "\"/>"
                                                                              "<firmware pid=\"156\" name=\"Vantor\" version=\"2.0\" fw=\"2.0/vantor_2.0.bin\"/>"
                                                                              "</firmwares>"));
    LocalWebServer server (LocalWebServer::Kind::http, site);
    ASSERT_TRUE (server.isAnswering()) << server.describe();

    ::setenv ("KEYLOOM_FIRMWARE_SERVER", server.url ("").toRawUTF8(), 1);
    auto& keyloom = startKeyloomSimulating ("server", "vantor");
    ::unsetenv ("KEYLOOM_FIRMWARE_SERVER");
    const auto window = waitForWindow (keyloom);
    ASSERT_TRUE (window.isNotEmpty());

    const auto wizard = openWizard (window, keyloom);
    ASSERT_TRUE (wizard.isNotEmpty());
    connectEnterActivate (wizard, "server", keyloom);

    clickUntilWindow (wizard, stepButton (3), "Firmware Version", keyloom);
    pressChooserOk ("Firmware Version", keyloom);

    // Upgrade is enabled once the image has been downloaded and loaded.
    EXPECT_TRUE (waitUntil ([&]
                            {
                                clickAt (wizard, stepButton (4));
                                return logShows ("server", unitHolding (image), 500); },
                            20000))
        << keyloom.describe();
    answerBox ("Firmware Upgrade Success", keyloom);
    EXPECT_EQ (server.countRequests ("GET /2.1/vantor_2.1.bin"), 1);

    closeWizardAndQuit (wizard, window, keyloom);
}

// The flash runs off the message thread: the progress keeps painting, and Escape brings the question
// at once; Return keeps the flash going (Continue is the default), and the unit gets the image.
TEST_F (WizardProgramGui, EscapeDuringTheFlashAsksAndReturnContinues)
{
    auto& keyloom = startKeyloomSimulating ("flash", "vantor");
    const auto window = waitForWindow (keyloom);
    ASSERT_TRUE (window.isNotEmpty());

    const auto image = firmwareImage (16 * 1024);
    const auto wizard = openWizard (window, keyloom);
    ASSERT_TRUE (wizard.isNotEmpty());
    connectEnterActivate (wizard, "flash", keyloom);
    loadFileAfterM (wizard, image, keyloom);

    clickAt (wizard, stepButton (4));
    juce::Thread::sleep (1000);

    // The status line and the progress bar, looked at for two seconds.
    const juce::Rectangle<int> progressArea { 0, 10, 514, 50 };
    int changes = 0;
    auto last = grab (wizard, "flash-progress-0", progressArea);

    for (int look = 1; look <= 12; ++look)
    {
        juce::Thread::sleep (150);
        const auto now = grab (wizard, "flash-progress-" + juce::String (look), progressArea);
        changes += largestDifference (last, now) > 0 ? 1 : 0;
        last = now;
    }

    EXPECT_GE (changes, 4) << "the progress did not paint while the flash ran";

    const auto escaped = juce::Time::getMillisecondCounter();
    pressKey (wizard, "Escape");
    EXPECT_TRUE (waitUntil ([&]
                            { return findWindows ("^Firmware Upgrade$", keyloom.getPid()).size() == 1; },
                            1000))
        << "no question within a second of Escape";
    EXPECT_LT (juce::Time::getMillisecondCounter() - escaped, 1500u);
    answerBox ("Firmware Upgrade", keyloom);

    EXPECT_TRUE (logShows ("flash", unitHolding (image), 60000)) << keyloom.describe();
    answerBox ("Firmware Upgrade Success", keyloom);
    closeWizardAndQuit (wizard, window, keyloom);
}

} // namespace keyloom
