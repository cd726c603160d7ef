/*
 * Pins the mixer and control sections of the editor's view to an exact child order and to exact
 * places, control ids, names and colours. Child order matters twice over: tests look children up
 * by bare index, and in JUCE a later sibling lies in front of an earlier one and takes the click
 * where the two overlap. Each test gets its section from the view that the fixture holds, and
 * idsOfButtons turns a section into one list of ids, so a moved, missing or extra button shows in
 * a single comparison.
 */
#include "EditorTestSupport.h"

namespace keyloom
{

using Sections = EditorTest;

namespace
{
    // Keeps the ids of the children that are mappable buttons; the cast gives null for a label,
    // which is skipped. The result follows child order, so comparing it with a list checks the
    // order as well as the set.
    std::vector<int> idsOfButtons (const juce::Component& section)
    {
        std::vector<int> ids;

        for (auto* child : section.getChildren())
            if (auto* button = dynamic_cast<MappableButton*> (child))
                ids.push_back (button->getControlId());

        return ids;
    }
} // namespace

TEST_F (Sections, TheMixerSectionAddsItsChildrenInTheirOrder)
{
    auto& mixer = view->getMixerSection();
    ASSERT_EQ (mixer.getNumChildComponents(), 136);

    // Children 0 to 71 must not be buttons and 72 to 135 must be, so child 71 has to fail the cast
    // and child 72 to pass it.
    for (int i = 0; i < 136; ++i)
        EXPECT_EQ (dynamic_cast<MappableButton*> (mixer.getChildComponent (i)) != nullptr, i >= 72) << "child " << i;

    // Buttons: knob, knob push and touch of strip 1, the other touches, rec 1, the faders, knob
    // and knob push of strips 2..8, solo, mute and select of strip 1, then rec, solo, mute and
    // select of strips 2..8.
    std::vector<int> expected { 65, 33, 41, 42, 43, 44, 45, 46, 47, 48, 1, 77, 78, 79, 80, 81, 82, 83, 84 };

    // Strip 2 adds 66 and 34, strip 8 adds 72 and 40.
    for (int strip = 2; strip <= 8; ++strip)
        expected.insert (expected.end(), { 64 + strip, 32 + strip });

    expected.insert (expected.end(), { 9, 17, 25 });

    // Strip 2 adds 2, 10, 18 and 26. The list ends at 19 + 14 + 3 + 28 = 64 ids, which is 136
    // children less the 72 in front.
    for (int strip = 2; strip <= 8; ++strip)
        expected.insert (expected.end(), { strip, 8 + strip, 16 + strip, 24 + strip });

    EXPECT_EQ (idsOfButtons (mixer), expected);

    // Labels: the six caption rows, the knob captions and channel numbers in their mixed order.
    EXPECT_EQ (mixer.getChildComponent (0)->getBounds(), juce::Rectangle<int> (29, 229, 49, 15));
    EXPECT_EQ (mixer.getChildComponent (8)->getBounds(), juce::Rectangle<int> (29, 350, 49, 15));
    EXPECT_EQ (mixer.getChildComponent (48)->getBounds(), juce::Rectangle<int> (27, 47, 51, 24));
    EXPECT_EQ (mixer.getChildComponent (49)->getBounds(), juce::Rectangle<int> (28, 118, 51, 24));

    // The numbers of strips 1 to 7 are children 62 to 68; that of strip 8 comes three places later
    // and is checked apart.
    for (int strip = 1; strip <= 7; ++strip)
        EXPECT_EQ (dynamic_cast<juce::Label*> (mixer.getChildComponent (61 + strip))->getText(), "(" + juce::String (strip) + ")");

    EXPECT_EQ (dynamic_cast<juce::Label*> (mixer.getChildComponent (71))->getText(), "(8)");
}

TEST_F (Sections, StripsRepeatEvery94Pixels)
{
    auto& mixer = view->getMixerSection();
    using Row = MixerSection::Row;

    // Strip 8 lies 7 * 94 = 658 pixels to the right of strip 1, so these stand for 80, 38 and 63
    // in the first strip.
    EXPECT_EQ (mixer.buttonAt (Row::rec, 8)->getX(), 738);
    EXPECT_EQ (mixer.buttonAt (Row::fader, 8)->getX(), 696);
    EXPECT_EQ (mixer.labelAt (Row::channelNumber, 8)->getX(), 721);

    const struct
    {
        Row row;
        int strip, id;
        const char* name;
    } cases[] = {
        { Row::knob, 1, 65, "pan1" },
        { Row::knob, 8, 72, "pan8" },
        { Row::rec, 8, 8, "new button" },
        { Row::touch, 1, 41, "new button" },
        { Row::touch, 8, 48, "" },
        { Row::fader, 8, 84, "new button" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (mixer.buttonAt (c.row, c.strip)->getControlId(), c.id);
        EXPECT_EQ (mixer.buttonAt (c.row, c.strip)->getName(), c.name);
    }

    // Where the knob push button and its caption overlap, the button takes the click.
    for (int strip = 1; strip <= 8; ++strip)
        EXPECT_EQ (mixer.getComponentAt (30 + 94 * (strip - 1), 120), mixer.buttonAt (Row::knobPush, strip));
}

TEST_F (Sections, TheControlSectionAddsItsChildrenInTheirOrder)
{
    auto& section = view->getControlSection();
    ASSERT_EQ (section.getNumChildComponents(), 38);
    EXPECT_EQ (section.getName(), "ControlSection");

    // The 21 buttons leave 17 of the 38 children for captions. Captions are skipped here, so this
    // fixes only the order of the buttons among themselves; the bounds below tie some children to
    // their index.
    EXPECT_EQ (idsOfButtons (section), (std::vector<int> { 53, 52, 51, 50, 49, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 73, 74, 64, 75, 76, 85 }));

    const struct
    {
        int child;
        juce::Rectangle<int> bounds;
    } cases[] = { { 0, { 29, 194, 28, 15 } }, { 1, { -5, 271, 49, 15 } }, { 7, { 4, 353, 29, 33 } }, { 22, { 94, 332, 47, 59 } }, { 27, { 89, 53, 49, 15 } }, { 37, { 4, 295, 29, 59 } } };

    for (const auto& c : cases)
        EXPECT_EQ (section.getChildComponent (c.child)->getBounds(), c.bounds) << "child " << c.child;

    EXPECT_EQ (dynamic_cast<juce::Label*> (section.getChildComponent (0))->getText(), "(M)");
    EXPECT_EQ (dynamic_cast<juce::Label*> (section.getChildComponent (6))->getText(), "Lock");
    EXPECT_NE (dynamic_cast<juce::Label*> (section.getChildComponent (1))->getText(), "Vol.M");
    EXPECT_EQ (section.getChildComponent (37)->getName(), "new button");

    EXPECT_EQ (section.jogPair[0]->getKind(), ControlKind::JogWheel);
    EXPECT_EQ (section.layerButtons[1]->getControlId(), 76);

    // The hidden captions are set but drawn in a transparent colour.
    for (int id : { 49, 75, 76 })
    {
        // JUCE's TextButton takes its text colour from one id when off and another when on, so
        // both have to be transparent.
        EXPECT_EQ (buttonOf (id)->findColour (juce::TextButton::textColourOffId), juce::Colour (0x00000000)) << id;
        EXPECT_EQ (buttonOf (id)->findColour (juce::TextButton::textColourOnId), juce::Colour (0x00000000)) << id;
    }

    EXPECT_EQ (buttonOf (64)->findColour (juce::TextButton::textColourOffId), juce::Colour (0xffd0ffff));
    EXPECT_EQ (buttonOf (64)->getButtonText(), buttonOf (64)->getDisplayText());
    // The leading byte is the alpha: 0x70 is 112 of 255, so what lies behind the button shows
    // through its lit colour.
    EXPECT_EQ (buttonOf (1)->findColour (juce::TextButton::buttonOnColourId), juce::Colour (0x706655a8));
}

} // namespace keyloom
