#include "EditorProgramGui.h"

#include "BoundValues.h"
#include "OrbiqPlus.h"
#include "ReceivedMapping.h"
#include "SimulatedUnit.h"

namespace keyloom
{

namespace
{
    // Around the knob of strip 1, where the focus ring shows.
    const juce::Rectangle<int> aroundFirstKnob { 18, 126, 72, 50 };

    // The table the simulated unit prints when it receives the User Define (MCP) mapping with knob 1
    // sending controller 17, as the message box's next item after its factory controller 16 gives.
    juce::String tableWithKnob1OnController17()
    {
        auto model = OrbiqPlus::createDetached();
        model->setCurrentMode (ControlMode::UserMcp);
        model->refreshProtocol();
        applyBoundValues (*model);
        auto knob = model->getControl (65);
        EXPECT_TRUE (model->setValue (knob, 17).wasOk());
        EXPECT_TRUE (model->setVelo (knob, model->getKnobMemory().get (65, 17)).wasOk());

        SimulatedUnit unit (UnitModel::vantor);
        model->setDeviceName (unit.getPortName());
        EXPECT_TRUE (model->sendMapping().wasOk());
        const auto received = unit.waitForMapping (0, 10000);
        return received.has_value() ? formatMappingTable (*received) : juce::String();
    }

    bool showsTheRing (const juce::Image& area)
    {
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
                if (const auto pixel = area.getPixelAt (x, y); pixel.getBlue() > 220 && pixel.getRed() < 110 && pixel.getGreen() > 150)
                    return true;

        return false;
    }
} // namespace

class KeyboardProgramGui : public EditorProgramGui
{
protected:
    // Keys pressed one by one, each given time to take effect: the next one may depend on it.
    void pressKeys (const juce::String& window, std::initializer_list<const char*> keys)
    {
        for (auto* key : keys)
        {
            pressKey (window, key);
            juce::Thread::sleep (250);
        }
    }
};

// From start-up, with the keyboard alone: the knob of strip 1 in User Define gets another
// controller in the message box, Connect chooses the simulated unit, and Send Data sends it.
TEST_F (KeyboardProgramGui, TheKeyboardAloneEditsAKnobAndSendsIt)
{
    auto& keyloom = startKeyloomSimulating ("keyboard", "vantor");
    const auto window = waitForWindow (keyloom);
    ASSERT_TRUE (window.isNotEmpty());
    const auto expected = tableWithKnob1OnController17();
    ASSERT_TRUE (expected.isNotEmpty());

    EXPECT_FALSE (showsTheRing (grab (window, "before", aroundFirstKnob)));

    // Tab reaches the surface at the first knob, with the ring around it.
    pressKeys (window, { "Tab" });
    EXPECT_TRUE (waitUntil ([&]
                            { return showsTheRing (grab (window, "ring", aroundFirstKnob)); },
                            5000))
        << keyloom.describe();

    // On to the mode picker (the protocol picker is off in Mackie): three steps down are User
    // Define. Back to the surface, a step right and back left, and Return selects the knob.
    pressKeys (window, { "Tab", "Down", "Down", "Down", "shift+Tab", "shift+Tab", "Right", "Left", "Return" });

    // Protocol, mode, type, channel, then the message box: the next controller.
    pressKeys (window, { "Tab", "Tab", "Tab", "Tab", "Tab", "Down" });

    // Rotation, Firmware Upgrade, then Connect; its chooser offers the simulated unit first.
    pressKeys (window, { "Tab", "Tab", "Tab", "Return" });
    const auto chooser = waitForDialog ("Select your device", keyloom);
    ASSERT_TRUE (chooser.isNotEmpty());
    juce::Thread::sleep (500);
    pressKeys (chooser, { "Tab", "Tab", "Return" });
    waitForDialogToClose ("Select your device", keyloom);
    juce::Thread::sleep (500);

    // Back in the window the view has the focus; Send Data is the third stop from the end.
    pressKeys (window, { "shift+Tab", "shift+Tab", "shift+Tab", "Return" });
    ASSERT_TRUE (waitForDialog ("Send Mapping", keyloom).isNotEmpty());

    const auto log = folder.getChildFile ("keyboard.log");
    EXPECT_TRUE (waitUntil ([&]
                            { return log.loadFileAsString().contains (expected); },
                            10000))
        << "the unit did not receive knob 1 on controller 17\n"
        << keyloom.describe();

    answerBox ("Send Mapping", keyloom);
    quitWithEscape (window, keyloom);
}

} // namespace keyloom
