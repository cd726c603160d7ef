#include "EditorTestSupport.h"

#include "CodeLists.h"
#include "HuiVocabulary.h"
#include "MappingTransfer.h"
#include "SentHuiFunction.h"

namespace keyloom
{

// In the Hui modes every caption and the function picker's selection name what the control's record
// in the transfer sends, read here from the transfer's bytes as the unit reads them.
namespace
{
    constexpr int startAndHeaderBytes = 3 + 9;
    constexpr int bytesPerRecord = 6 * 3; // each record byte travels as a three-byte note

    // The zone/port pair of a slot's record, or for knobs and faders the vocabulary's form of what they
    // send: a Hui controller 0x4n as (0x40, n) and a fader 0n as (0x20, n).
    HuiPair sentPairOfSlot (const juce::MemoryBlock& transfer, int slot)
    {
        std::array<std::uint8_t, 6> record {};

        for (int i = 0; i < 6; ++i)
        {
            const auto at = (size_t) (startAndHeaderBytes + (slot - 1) * bytesPerRecord + i * 3);
            record[(size_t) i] = (std::uint8_t) ((transfer[at + 1] << 4) | transfer[at + 2]);
        }

        if (record[2] == 0x0F)
            return { record[3], record[5] };

        return { (std::uint8_t) ((record[2] & 0x40) != 0 ? 0x40 : 0x20), (std::uint8_t) (record[2] & 0x0F) };
    }

    juce::String hexOf (HuiPair pair)
    {
        return juce::String::toHexString ((int) pair.first).paddedLeft ('0', 2).toUpperCase() + "/"
               + juce::String::toHexString ((int) pair.second).paddedLeft ('0', 2).toUpperCase();
    }

    // Whether a caption names the pair: by the vocabulary's name of that pair, by the Pro Tools function
    // whose code a button sends as zone and port, by the jog zone's transport, or as the pair in hex
    // when nothing names it.
    bool namesThePair (const juce::String& caption, ControlMode mode, ControlKind kind, int id, HuiPair pair)
    {
        if (caption == hexOf (pair))
            return true;

        if (mode == ControlMode::ProTools)
        {
            if (kind == ControlKind::Button && pair.first == pair.second && caption == codeName (mode, kind, pair.first - 18, 0))
                return true;

            if (kind == ControlKind::JogWheel && pair.first == 0x0D && caption == "Tape Tspt?")
                return true;
        }

        for (auto vocabulary : { kind, kindOfId (id) })
            for (int position = 0; position < huiPairCount (vocabulary); ++position)
                if (huiPairName (vocabulary, position) == caption && huiPairPosition (vocabulary, pair) == position)
                    return true;

        return false;
    }
} // namespace

class HuiCaptions : public EditorTest
{
protected:
    std::vector<MappableButton*> surfaceButtons() const
    {
        std::vector<MappableButton*> buttons;

        for (auto* section : { static_cast<juce::Component*> (&view->getMixerSection()), static_cast<juce::Component*> (&view->getControlSection()) })
            for (auto* child : section->getChildren())
                if (auto* button = dynamic_cast<MappableButton*> (child); button != nullptr && button->getControlId() != 0)
                    buttons.push_back (button);

        return buttons;
    }

    // Every caption, and the picker's selection once the control is clicked, name what is sent.
    void expectEveryCaptionNamesWhatIsSent()
    {
        const auto mode = model->getCurrentMode();
        const auto transfer = transferBytes (*model);
        ASSERT_EQ (transfer.getSize(), 1782u);

        for (auto* button : surfaceButtons())
        {
            const auto id = button->getControlId();
            const auto sent = sentPairOfSlot (transfer, slotOf (id, 0));
            const auto caption = button->getDisplayText();

            // Their captions name the strip, checked on their own below.
            if (namesItsStrip (mode, button->getKind()))
                continue;

            SCOPED_TRACE ("control " + juce::String (id) + " sends " + hexOf (sent) + ", caption " + caption.quoted());
            EXPECT_TRUE (namesThePair (caption, mode, button->getKind(), id, sent));

            // The layer buttons switch layers; control 49 takes no clicks.
            if (id == 49 || id == 75 || id == 76)
                continue;

            click (*button);
            const auto picked = selectedText (view->getMessageBox());

            // A pair nothing names picks nothing, or an entry of the list that has no name.
            if (caption == hexOf (sent))
            {
                EXPECT_TRUE (picked.isEmpty() || picked.endsWith (") ") || picked == "(none)") << picked;
            }
            else if (mode == ControlMode::UserHui)
            {
                EXPECT_EQ (picked.fromFirstOccurrenceOf (") ", false, false), caption);
            }
            else if (picked.isNotEmpty())
            {
                EXPECT_EQ (picked, caption);
            }
        }
    }
};

TEST_F (HuiCaptions, FactoryMapsNameWhatEachControlSends)
{
    for (auto mode : { ControlMode::ProTools, ControlMode::UserHui })
    {
        SCOPED_TRACE (toText (mode));
        chooseMode (mode);
        expectEveryCaptionNamesWhatIsSent();
    }

    // As the simulated unit prints them: the factory "3) Pro Tools" map has the select button of
    // strip 1 send 13/13 (REC.1), its mute button 1B/1B (SOLO.1) and its rec button 2B/2B (SEL.1);
    // the factory "User Define" (HUI) transport sends the pair 1D/47, the vocabulary's pair 0, which
    // it leaves unnamed.
    chooseMode (ControlMode::ProTools);
    EXPECT_EQ (buttonOf (25)->getDisplayText(), "REC.1");
    EXPECT_EQ (buttonOf (17)->getDisplayText(), "SOLO.1");
    EXPECT_EQ (buttonOf (1)->getDisplayText(), "SEL.1");
    chooseMode (ControlMode::UserHui);
    EXPECT_EQ (buttonOf (62)->getDisplayText(), "");
}

TEST_F (HuiCaptions, CaptionsFollowWhatIsSentAfterAPickAModeRoundTripAndALoad)
{
    chooseMode (ControlMode::UserHui);
    clickControl (9);
    pick (view->getMessageBox(), "62) Play");
    ASSERT_EQ (buttonOf (9)->getDisplayText(), "Play");
    expectEveryCaptionNamesWhatIsSent();

    chooseMode (ControlMode::Mackie);
    chooseMode (ControlMode::UserHui);
    expectEveryCaptionNamesWhatIsSent();
    EXPECT_EQ (buttonOf (9)->getDisplayText(), "Play");

    const auto file = settingsFile.folder.getChildFile ("hui.keyloom");
    ASSERT_TRUE (model->saveMapping (file).wasOk());
    chooseMode (ControlMode::ProTools);
    view->loadMappingFile (file);
    ASSERT_EQ (model->getCurrentMode(), ControlMode::UserHui);
    expectEveryCaptionNamesWhatIsSent();
    EXPECT_EQ (buttonOf (9)->getDisplayText(), "Play");
}

// Every knob, fader and the master fader in Pro Tools names its strip in its caption and in the
// Function box, as its code ("value") does; the transfer is the same bytes as before.
TEST_F (HuiCaptions, ProToolsKnobsAndFadersNameTheirStrip)
{
    struct Case
    {
        int id;
        juce::String caption;
    };

    std::vector<Case> cases;

    for (int strip = 1; strip <= 8; ++strip)
    {
        cases.push_back ({ 64 + strip, "Pan." + juce::String (strip) });
        cases.push_back ({ 76 + strip, "Vol." + juce::String (strip) });
    }

    cases.push_back ({ 85, "Vol.M?" });

    chooseMode (ControlMode::ProTools);
    const auto transfer = transferBytes (*model);

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("control " + juce::String (c.id));
        auto* button = buttonOf (c.id);
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->getDisplayText(), c.caption);

        click (*button);
        EXPECT_EQ (selectedText (view->getMessageBox()), c.caption);
    }

    EXPECT_EQ (transferBytes (*model), transfer);
}

// A pair the vocabulary lists without a name (pair 0, 1D/47) shows as it names it, blank, in the
// caption and the Function box; only a pair outside the vocabulary shows in hex.
TEST_F (HuiCaptions, APairTheVocabularyLeavesUnnamedShowsBlank)
{
    ASSERT_EQ (huiPairName (ControlKind::Button, 0), "");
    chooseMode (ControlMode::UserHui);

    clickControl (9);
    pickIndex (view->getMessageBox(), 0);
    EXPECT_EQ (buttonOf (9)->getDisplayText(), "");
    EXPECT_EQ (selectedText (view->getMessageBox()), "0) ");

    ASSERT_TRUE (buttonOf (9)->setValue1 (0x30).wasOk());
    ASSERT_TRUE (buttonOf (9)->setValue2 (0x30).wasOk());
    EXPECT_EQ (buttonOf (9)->getDisplayText(), "30/30");
}

} // namespace keyloom
