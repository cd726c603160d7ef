#include "EditorProgramGui.h"

#include "BoundValues.h"
#include "OrbiqPlus.h"
#include "ReceivedMapping.h"
#include "SimulatedUnit.h"

namespace
{
// The table the simulated unit prints when it receives the mapping the editor holds right after
// start-up.
juce::String tableOfTheStartMapping()
{
    auto model = OrbiqPlus::createDetached();
    applyBoundValues (*model);
    keyloom::SimulatedUnit unit (keyloom::UnitModel::vantor);
    model->setDeviceName (unit.getPortName());
    EXPECT_TRUE (model->sendMapping().wasOk());
    const auto received = unit.waitForMapping (0, 10000);
    return received.has_value() ? keyloom::formatMappingTable (*received) : juce::String();
}
} // namespace

TEST_F (EditorProgramGui, SendsTheMappingToTheUnitChosenInConnect)
{
    auto& keyloom = startKeyloomSimulating ("send", "vantor");

    const auto window = waitForWindow (keyloom);
    ASSERT_TRUE (window.isNotEmpty());
    const auto expected = tableOfTheStartMapping();
    ASSERT_TRUE (expected.isNotEmpty());

    clickAt (window, connectButton);
    pressChooserOk ("Select your device", keyloom);

    clickAt (window, sendButton);
    ASSERT_TRUE (waitForDialog ("Send Mapping", keyloom).isNotEmpty());

    const auto log = folder.getChildFile ("send.log");
    EXPECT_TRUE (waitUntil ([&]
                            { return log.loadFileAsString().contains (expected); },
                            10000))
        << "the unit did not print the mapping the editor holds\n"
        << keyloom.describe();

    answerBox ("Send Mapping", keyloom);
    pressKey (window, "Escape");
    expectCleanExit (keyloom);
}

TEST_F (EditorProgramGui, SavesThroughTheChooserAndLoadsTheFileBack)
{
    auto& keyloom = startKeyloom ("files");
    const auto window = waitForWindow (keyloom);
    ASSERT_TRUE (window.isNotEmpty());
    const auto file = folder.getChildFile ("user.keyloom");

    pickUserDefine (window, "Down");
    clickAt (window, saveButton);
    chooseFile ("Save Mapping", file, keyloom);

    // What the editor saved is the user mode's map as it stands after start-up.
    auto expected = OrbiqPlus::createDetached();
    expected->setCurrentMode (ControlMode::UserMcp);
    expected->refreshProtocol();
    applyBoundValues (*expected);
    const auto expectedFile = folder.getChildFile ("expected.keyloom");
    ASSERT_TRUE (expected->saveMapping (expectedFile).wasOk());
    ASSERT_TRUE (waitUntil ([&]
                            { return file.existsAsFile(); },
                            5000))
        << keyloom.describe();
    EXPECT_EQ (file.loadFileAsString(), expectedFile.loadFileAsString());

    // Back to Mackie, then the load makes the user mode current again; the settings written at
    // exit name the current mode.
    pickUserDefine (window, "Up");
    clickAt (window, loadButton);
    chooseFile ("Load Mapping", file, keyloom);

    pressKey (window, "Escape");
    expectCleanExit (keyloom);
    expectSettingsWithTheMappingTree();

    juce::PropertiesFile settings (settingsFile, settingsOptions (true));
    const auto modes = settings.getXmlValue ("modes");
    ASSERT_NE (modes, nullptr);
    EXPECT_EQ (modes->getStringAttribute ("current"), "usrdef-mcp");
}
