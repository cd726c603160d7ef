/*
 * Checks the firmware chooser against small hand-made lists: the versions it offers, the URL and
 * entry it returns for the selection, and its layout. The tests build a ValueTree, hand it to the
 * chooser and then change either the box or the list. The chooser's getters are asked again after
 * each change, so they must follow the current state and not a result kept from construction.
 */
#include "FirmwareSelectComponent.h"
#include "FirmwareServer.h"
#include "FirmwareTestSupport.h"

#include <gtest/gtest.h>

namespace keyloom
{

namespace test
{
    namespace
    {
        // Product id and name are the same for every entry, so entries differ only by version and
        // file, and the children keep the order of the arguments.
        juce::ValueTree firmwareList (std::initializer_list<std::pair<const char*, const char*>> versionsAndFiles)
        {
            juce::ValueTree list ("firmwares");

            for (auto& [version, fw] : versionsAndFiles)
                list.appendChild (juce::ValueTree ("firmware", { { FirmwareIndexIds::pid, "156" }, { FirmwareIndexIds::name, "Vantor" }, { FirmwareIndexIds::version, version }, { FirmwareIndexIds::fw, fw } }), nullptr);

            return list;
        }

        juce::StringArray itemsOf (juce::ComboBox& box)
        {
            juce::StringArray items;

            // Writes each item as id and text, so one comparison covers numbering, wording and
            // order.
            for (int i = 0; i < box.getNumItems(); ++i)
                items.add (juce::String (box.getItemId (i)) + ": " + box.getItemText (i));

            return items;
        }
    } // namespace

    TEST (FirmwareSelectComponent, OffersTheEntriesInOrderWithTheFirstSelected)
    {
        // The expected URLs below are this base, a slash and the entry's file, so a folder inside
        // the file value, as in the first entry, is kept.
        FirmwareServerSetting setting ("http://127.0.0.1:8000/keyloom");
        auto list = firmwareList ({ { "2.1", "images/vantor_2.1.bin" }, { "2.0", "vantor_2.0.bin" } });
        FirmwareSelectComponent chooser (list);
        auto& box = chooser.getVersionBox();

        EXPECT_EQ (chooser.getName(), "DeviceSelectComponent");
        EXPECT_EQ (itemsOf (box), (juce::StringArray { "1: Vantor V2.1", "2: Vantor V2.0" }));
        EXPECT_EQ (box.getSelectedItemIndex(), 0);
        EXPECT_EQ (chooser.getSelectedUrl().toString (true), "http://127.0.0.1:8000/keyloom/images/vantor_2.1.bin");
        // ValueTree equality compares the underlying node, not its contents, so a copy with equal
        // properties would fail.
        EXPECT_EQ (chooser.getSelectedEntry(), list.getChild (0));

        // No change message is sent, so the getters must read the box itself and cannot rely on a
        // callback.
        box.setSelectedItemIndex (1, juce::dontSendNotification);
        EXPECT_EQ (chooser.getSelectedUrl().toString (true), "http://127.0.0.1:8000/keyloom/vantor_2.0.bin");
        EXPECT_EQ (chooser.getSelectedEntry(), list.getChild (1));

        // Id 0 means no selection in a JUCE ComboBox, which is why the item ids start at 1.
        box.setSelectedId (0, juce::dontSendNotification);
        EXPECT_TRUE (chooser.getSelectedUrl().isEmpty());
        EXPECT_FALSE (chooser.getSelectedEntry().isValid());
    }

    TEST (FirmwareSelectComponent, SharesTheWizardsList)
    {
        auto list = firmwareList ({ { "2.1", "vantor_2.1.bin" } });
        FirmwareSelectComponent chooser (list);
        ASSERT_TRUE (chooser.getSelectedEntry().isValid());

        // The wizard replaces its list on the next run of the step.
        list = juce::ValueTree ("firmwares");
        // The assignment points the variable at another node and leaves the old one unchanged. The
        // chooser can notice this only by referring to the caller's variable, which therefore has
        // to outlive it; a ValueTree copy would still hold the 2.1 entry.
        EXPECT_TRUE (chooser.getSelectedUrl().isEmpty());
        EXPECT_FALSE (chooser.getSelectedEntry().isValid());
    }

    TEST (FirmwareSelectComponent, AnEmptyListSelectsNothing)
    {
        juce::ValueTree list ("firmwares");
        FirmwareSelectComponent chooser (list);

        EXPECT_EQ (chooser.getVersionBox().getNumItems(), 0);
        EXPECT_TRUE (chooser.getSelectedUrl().isEmpty());
    }

    TEST (FirmwareSelectComponent, LaysOutTheBoxAndTheButtons)
    {
        auto list = firmwareList ({ { "2.1", "vantor_2.1.bin" } });
        FirmwareSelectComponent chooser (list);

        // Nothing here sets a size or adds a parent, so the chooser must size itself and lay out
        // its children on construction.
        EXPECT_EQ (chooser.getBounds(), juce::Rectangle<int> (0, 0, 300, 200));
        EXPECT_EQ (chooser.getVersionBox().getBounds(), juce::Rectangle<int> (8, 76, 284, 24));
        EXPECT_EQ (chooser.getCancelButton().getBounds(), juce::Rectangle<int> (190, 160, 100, 30));
        // The buttons touch: OK ends at 90 + 100 = 190, where Cancel starts, and Cancel ends at
        // 290, 10 short of the right edge.
        EXPECT_EQ (chooser.getOkButton().getBounds(), juce::Rectangle<int> (90, 160, 100, 30));
        EXPECT_EQ (chooser.getOkButton().getButtonText(), "OK");
        EXPECT_EQ (chooser.getCancelButton().getButtonText(), "Cancel");
        EXPECT_EQ (chooser.getPrompt().getText(), "Choose the firmware version to install, then click OK.");
        EXPECT_EQ (chooser.getPrompt().getBounds(), juce::Rectangle<int> (8, 8, 284, 64));
    }
} // namespace test

} // namespace keyloom
