/*
 * Checks the editor's smaller components: the device chooser, the mode and protocol pickers, a
 * combo box whose items carry numbers, and the about box with its guide button. Each test builds
 * the component itself, changes it by setters or clicks and reads it back. Positions and sizes are
 * compared to the pixel, so a change of layout has to be made in these numbers as well. Tests that
 * need a model or real clicks build on EditorTest, the others stand alone.
 */
#include "EditorTestSupport.h"

#include "AboutComponent.h"
#include "DeviceSelectComponent.h"

namespace keyloom
{

TEST (DeviceChooser, OffersOnlyOrbiqPortsOnceEach)
{
    const juce::StringArray outputs { "Midi Through Port-0", "Orbiq Vantor", "ORBIQ surel 2", "Corvane MIDI 1", "corvane thing", "Orbiq Vantor", "orbiq vantor", "   ", "", "Other Synth" };

    // The order of first appearance is kept. "ORBIQ surel 2" shows that the case of Orbiq does not
    // matter for being offered, but duplicates are compared exactly: the second "Orbiq Vantor"
    // goes, while "orbiq vantor" stays as a port of its own. Blank names are dropped.
    EXPECT_EQ (DeviceSelectComponent::candidatePorts (outputs), (juce::StringArray { "Orbiq Vantor", "ORBIQ surel 2", "Corvane MIDI 1", "orbiq vantor" }));
}

TEST (DeviceChooser, PreselectsTheFirstPortAndFollowsThePortBox)
{
    DeviceSelectComponent chooser ({ "Orbiq Vantor", "Orbiq Surel" });

    EXPECT_EQ (chooser.getWidth(), 300);
    EXPECT_EQ (chooser.getHeight(), 200);
    EXPECT_EQ (chooser.chosenPortName(), "Orbiq Vantor");
    // The box leaves 8 pixels on either side of the 300 wide chooser: 8 + 284 + 8. The prompt ends
    // at 8 + 64 = 72, 4 above the box, and Connect ends at 90 + 100 = 190, where Cancel begins.
    EXPECT_EQ (chooser.getPortBox().getBounds(), juce::Rectangle<int> (8, 76, 284, 24));
    EXPECT_EQ (chooser.getCancelButton().getBounds(), juce::Rectangle<int> (190, 160, 100, 30));
    EXPECT_EQ (chooser.getConnectButton().getBounds(), juce::Rectangle<int> (90, 160, 100, 30));
    EXPECT_EQ (chooser.getPrompt().getText(), "Choose the MIDI port of your Orbiq unit, then click Connect.");
    EXPECT_EQ (chooser.getPrompt().getBounds(), juce::Rectangle<int> (8, 8, 284, 64));

    // A synchronous notification has reached its listeners when the call returns, so the next line
    // needs no message loop.
    chooser.getPortBox().setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (chooser.chosenPortName(), "Orbiq Surel");

    // When no port passes the filter the chooser can still be built, and it reports an empty name.
    DeviceSelectComponent empty (juce::StringArray { "Other Synth" });
    EXPECT_EQ (empty.getPortBox().getNumItems(), 0);
    EXPECT_EQ (empty.chosenPortName(), "");
}

// A unit can appear under a generic name: on request every port is offered, once each.
TEST (DeviceChooser, OffersEveryPortOnRequest)
{
    const juce::StringArray outputs { "Midi Through Port-0", "USB MIDI Device", "USB MIDI Device", " ", "Orbiq Vantor" };
    DeviceSelectComponent chooser (outputs);
    auto& showAll = chooser.getShowAllButton();

    const struct
    {
        bool all;
        juce::StringArray offered;
    } cases[] = {
        { true, { "Midi Through Port-0", "USB MIDI Device", "Orbiq Vantor" } },
        { false, { "Orbiq Vantor" } },
    };

    for (const auto& c : cases)
    {
        // The second row switches back, so the test also shows that the ports added by the first
        // row are taken out again.
        showAll.setToggleState (c.all, juce::sendNotificationSync);
        juce::StringArray offered;

        for (int i = 0; i < chooser.getPortBox().getNumItems(); ++i)
            offered.add (chooser.getPortBox().getItemText (i));

        EXPECT_EQ (offered, c.offered) << (c.all ? "all" : "Orbiq only");
        // The choice moves to the first offered port after each switch: "Midi Through Port-0" with
        // all ports shown, then "Orbiq Vantor".
        EXPECT_EQ (chooser.chosenPortName(), c.offered[0]);
    }

    // The second constructor argument opens the chooser with every port already shown.
    EXPECT_TRUE (DeviceSelectComponent (outputs, true).getShowAllButton().getToggleState());
}

TEST_F (EditorTest, ModePickersShowTheModelsModeAndProtocol)
{
    const juce::StringArray modeItems { "1) Mackie", "2) Logic Pro", "3) Pro Tools", "4) User Define" };

    for (auto mode : { ControlMode::ProTools, ControlMode::UserHui, ControlMode::UserMcp })
    {
        SCOPED_TRACE (toText (mode));
        model->setCurrentMode (mode);
        // Called after the mode is set and before the pickers are built, so that they are built
        // from a model whose mode and protocol agree.
        model->refreshProtocol();

        CtModeComboBox modeBox (*model);
        CtPtclComboBox protocolBox (*model);

        ASSERT_EQ (modeBox.getNumItems(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (modeBox.getItemText (i), modeItems[i]);

        // The picker has four items, and both user modes share the last. Pro Tools is number 2 and
        // picks "3) Pro Tools", while numbers from 3 up are held at 3, "4) User Define".
        EXPECT_EQ (modeBox.getText(), modeItems[juce::jmin (static_cast<int> (mode), 3)]);
        // The shared text does not lose the mode: UserHui and UserMcp each come back as
        // themselves.
        EXPECT_EQ (modeBox.selectedMode(), mode);
        EXPECT_EQ (protocolBox.getItemText (0), "1) MCP");
        EXPECT_EQ (protocolBox.getText(), mode == ControlMode::UserMcp ? "1) MCP" : "2) HUI");
        // The protocol is open to choice in the user modes alone; in Pro Tools mode the box shows
        // HUI but is disabled.
        EXPECT_EQ (protocolBox.isEnabled(), isUserMode (mode));
    }
}

TEST (MapComboBoxTest, SelectedValueIsTheItemsNumberOrZero)
{
    MapComboBox box;
    EXPECT_EQ (box.selectedValue(), 0);

    box.addItemWithValue ("a", 17);
    box.addItemWithValue ("b", 42);
    // Adding items selects none of them. As 0 also means no selection, an item with the value 0
    // could not be told apart by this call.
    EXPECT_EQ (box.selectedValue(), 0);

    box.selectIndex (1);
    EXPECT_EQ (box.selectedValue(), 42);

    // With two items, index 5 is out of range. That clears the selection instead of keeping "b".
    box.selectIndex (5);
    EXPECT_EQ (box.getSelectedItemIndex(), -1);
    EXPECT_EQ (box.selectedValue(), 0);

    box.clearItems();
    EXPECT_EQ (box.getNumItems(), 0);
    // The numbers are kept beside the items and have to go with them, or items added later would
    // be paired with old values.
    EXPECT_TRUE (box.itemValues().isEmpty());
}

TEST (AboutBox, IsADarkPanelWithNameVersionNoticeAndLink)
{
    AboutComponent about;
    ASSERT_EQ (about.getWidth(), 500);
    ASSERT_EQ (about.getHeight(), 278);
    EXPECT_EQ (AboutComponent::versionText(), "V2.19 Build 5E");

    const auto snapshot = about.createComponentSnapshot (about.getLocalBounds());
    // A point near the corner, clear of the notice and the link, so it shows the panel's own
    // opaque dark grey.
    EXPECT_EQ (snapshot.getPixelAt (2, 2), juce::Colour (0xff222222));

    juce::Label* notice = nullptr;
    juce::HyperlinkButton* link = nullptr;
    juce::StringArray texts;

    // The labels and the link are looked up among the children by type. The texts are collected in
    // child order, so the comparison below depends on the order in which the labels were added.
    for (auto* child : about.getChildren())
    {
        if (auto* label = dynamic_cast<juce::Label*> (child))
        {
            texts.add (label->getText());

            if (label->getText() == AboutComponent::noticeLine())
                notice = label;
        }

        if (auto* button = dynamic_cast<juce::HyperlinkButton*> (child))
            link = button;
    }

    EXPECT_EQ (texts, (juce::StringArray { "Keyloom", AboutComponent::noticeLine(), AboutComponent::versionText() }));
    ASSERT_NE (notice, nullptr);
    // The width allows 5 pixels per character, so a notice of 40 characters would be 200 wide.
    EXPECT_EQ (notice->getBounds(), juce::Rectangle<int> (13, 243, AboutComponent::noticeLine().length() * 5, 24));
    ASSERT_NE (link, nullptr);
    EXPECT_EQ (link->getButtonText(), "About Us");
    // Compared as text: juce::URL's own comparison hands memcmp a null pointer for empty post data.
    EXPECT_EQ (link->getURL().toString (false), AboutComponent::webSite().toString (false));
    EXPECT_EQ (link->findColour (juce::HyperlinkButton::textColourId), juce::Colour (0xffff0000));
    // The link ends at 393 + 94 = 487, which leaves 13 pixels to the right edge of 500, the same
    // margin as the notice has on the left.
    EXPECT_EQ (link->getBounds(), juce::Rectangle<int> (393, 242, 94, 24));
}

// The guide button is clicked as the mouse clicks it, through the message loop.
class AboutBoxGuide : public EditorTest
{
};

// The build lays the guide out as an installation does, so the built programs' about box opens it.
TEST_F (AboutBoxGuide, OpensTheProgramsGuideInTheBrowser)
{
    // Resolved from the folder of the running test program, so the current working directory does
    // not matter.
    const auto programs = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getChildFile (KEYLOOM_PROGRAMS_FROM_TESTS);
    const auto guide = AboutComponent::guideFileFor (programs.getChildFile ("Keyloom"));
    ASSERT_TRUE (guide.existsAsFile()) << guide.getFullPathName();
    EXPECT_TRUE (guide.loadFileAsString().contains ("<title>Keyloom User Guide</title>"));

    juce::StringArray opened;
    // The function passed in stands in for the browser and notes the page. It refers to opened,
    // which is declared first and so outlives the about box.
    AboutComponent about (guide, [&opened] (const juce::URL& page)
                          { opened.add (page.toString (false)); });
    auto& button = about.getGuideButton();
    EXPECT_EQ (button.getButtonText(), "User Guide");
    EXPECT_TRUE (button.isEnabled());
    EXPECT_TRUE (about.getLocalBounds().contains (button.getBounds()));

    click (button);
    EXPECT_EQ (opened, juce::StringArray { juce::URL (guide).toString (false) });
}

TEST_F (AboutBoxGuide, IsOffAndSaysWhatIsMissingWithoutTheGuide)
{
    // Picks a name that is not in use and creates nothing, so the file is sure to be absent.
    const auto missing = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("guide", ".html");
    bool opened = false;
    AboutComponent about (missing, [&opened] (const juce::URL&)
                          { opened = true; });

    EXPECT_FALSE (about.getGuideButton().isEnabled());
    EXPECT_TRUE (about.getGuideButton().getTooltip().contains (missing.getFullPathName()));
    // A click on the disabled button must not reach the function that opens pages.
    click (about.getGuideButton());
    EXPECT_FALSE (opened);
}

} // namespace keyloom
