/*
 * Builds the channel strips from one table of rows, then binds and places them. Every pairing of
 * row and strip is a cell that holds either a label or a button, and the matching cell in the
 * other array stays null; the loops tell the two apart by that null. The constructor creates the
 * children in two fixed orders, which decide what lies on top, then binds the buttons and sets the
 * size, which lays them out. bindControls makes no children, so it can run again when the current
 * map changes.
 */
#include "MixerSection.h"

#include "MapTree.h"
#include "SurfaceLook.h"

namespace keyloom
{

namespace
{
    using Row = MixerSection::Row;

    constexpr juce::uint32 clear = 0x00000000;
    // White at an alpha of 10 out of 255, a barely visible tint.
    constexpr juce::uint32 tinted = 0x0affffff;

    // One row of a strip; where it sits is the surface geometry's. Label rows have a text (with %d
    // for the strip number where it carries one); button rows have the id of strip 1 (strip s has
    // firstId + s - 1), a kind and the row of their caption label.
    struct RowLayout
    {
        Row row;
        // Null for button rows, whose text shows in the label of captionRow.
        const char* text;
        juce::uint32 background;
        // Left at 0 in label rows, which bindControls passes over because they have no button.
        int firstId;
        ControlKind kind;
        // Must name a label row, as bindControls takes the button's caption label from it. Label
        // rows name themselves.
        Row captionRow;
    };

    // clang-format off
constexpr RowLayout rowLayouts[] = {
    { Row::knobCaption,     "Pan. 1",    clear,  0,  ControlKind::Button, Row::knobCaption },
    { Row::knob,            nullptr,     clear,  65, ControlKind::Knob,   Row::knobCaption },
    { Row::knobPush,        nullptr,     clear,  33, ControlKind::Button, Row::knobPushCaption },
    { Row::knobPushCaption, "Mon1",      clear,  0,  ControlKind::Button, Row::knobPushCaption },
    { Row::channelNumber,   "(%d)",      clear,  0,  ControlKind::Button, Row::channelNumber },
    { Row::select,          nullptr,     clear,  25, ControlKind::Button, Row::selectCaption },
    { Row::faderCaption,    "tagVol%d",  tinted, 0,  ControlKind::Button, Row::faderCaption },
    { Row::selectCaption,   "tagSela%d", tinted, 0,  ControlKind::Button, Row::selectCaption },
    { Row::fader,           nullptr,     clear,  77, ControlKind::Fader,  Row::faderCaption },
    { Row::mute,            nullptr,     clear,  17, ControlKind::Button, Row::muteCaption },
    { Row::muteCaption,     "tagMutb%d", tinted, 0,  ControlKind::Button, Row::muteCaption },
    { Row::solo,            nullptr,     clear,  9,  ControlKind::Button, Row::soloCaption },
    { Row::touch,           nullptr,     clear,  41, ControlKind::Button, Row::touchCaption },
    { Row::soloCaption,     "tagSolc%d", tinted, 0,  ControlKind::Button, Row::soloCaption },
    { Row::rec,             nullptr,     clear,  1,  ControlKind::Button, Row::recCaption },
    { Row::touchCaption,    "tagTou%d",  tinted, 0,  ControlKind::Button, Row::touchCaption },
    { Row::recCaption,      "tagRec%d",  tinted, 0,  ControlKind::Button, Row::recCaption },
};
    // clang-format on

    static_assert (std::size (rowLayouts) == MixerSection::rowCount);

    // The row's enum value is the index, so the table must list its rows in the order of the enum.
    // The assertion above checks their number, not their order.
    const RowLayout& layoutOf (Row row) { return rowLayouts[(size_t) row]; }

    juce::Rectangle<int> boundsOf (Row row, int strip) { return SurfaceGeometry::stripPlace (row, strip).bounds; }

    // Strips count from 1: the fader of strip 3 is 77 + 3 - 1 = 79. Meaningful for button rows
    // only.
    int idOf (Row row, int strip) { return layoutOf (row).firstId + strip - 1; }

    juce::String componentNameOf (Row row, int strip)
    {
        if (row == Row::knob)
            return "pan" + juce::String (strip);

        // Only the touch button of strip 1 goes on to the common name below; those of the other
        // strips have an empty name. Names are therefore no way to tell buttons apart.
        if (row == Row::touch && strip > 1)
            return {};

        return "new button";
    }
} // namespace

// Children added later lie above earlier ones, so this order is the labels' stacking order. Each
// label cell must appear exactly once, since resized expects a button wherever it finds no label.
std::vector<MixerSection::Place> MixerSection::labelOrder()
{
    std::vector<Place> order;

    for (auto row : { Row::faderCaption, Row::touchCaption, Row::selectCaption, Row::muteCaption, Row::soloCaption, Row::recCaption })
        for (int strip = 1; strip <= stripCount; ++strip)
            order.push_back ({ row, strip });

    order.push_back ({ Row::knobCaption, 1 });
    order.push_back ({ Row::knobPushCaption, 1 });

    // Stops before the last strip, whose three labels are added together at the end; strip 1 has
    // been added above.
    for (auto row : { Row::knobCaption, Row::knobPushCaption })
        for (int strip = 2; strip < stripCount; ++strip)
            order.push_back ({ row, strip });

    for (int strip = 1; strip < stripCount; ++strip)
        order.push_back ({ Row::channelNumber, strip });

    for (auto row : { Row::knobCaption, Row::knobPushCaption, Row::channelNumber })
        order.push_back ({ row, stripCount });

    return order;
}

// Sets the stacking order among the buttons, with the same rule as for the labels: each button
// cell exactly once.
std::vector<MixerSection::Place> MixerSection::buttonOrder()
{
    std::vector<Place> order { { Row::knob, 1 }, { Row::knobPush, 1 } };

    for (int strip = 1; strip <= stripCount; ++strip)
        order.push_back ({ Row::touch, strip });

    order.push_back ({ Row::rec, 1 });

    for (int strip = 1; strip <= stripCount; ++strip)
        order.push_back ({ Row::fader, strip });

    // Goes strip by strip: knob 2, push 2, knob 3, push 3 and so on.
    for (int strip = 2; strip <= stripCount; ++strip)
        for (auto row : { Row::knob, Row::knobPush })
            order.push_back ({ row, strip });

    for (auto row : { Row::solo, Row::mute, Row::select })
        order.push_back ({ row, 1 });

    for (int strip = 2; strip <= stripCount; ++strip)
        for (auto row : { Row::rec, Row::solo, Row::mute, Row::select })
            order.push_back ({ row, strip });

    return order;
}

MixerSection::MixerSection (OrbiqPlus& modelToShow)
    : model (modelToShow)
{
    // Labels first, so that every button lies above the labels it overlaps.
    for (const auto& place : labelOrder())
    {
        const auto& layout = layoutOf (place.row);
        auto& label = labels[(size_t) place.row][(size_t) place.strip - 1];
        // "tagVol%d" becomes "tagVol3" on strip 3, while a text without %d, such as "Mon1", starts
        // out the same on every strip.
        label = SurfaceLook::makeLabel (juce::String (layout.text).replace ("%d", juce::String (place.strip)),
                                        SurfaceGeometry::stripPlace (place.row, place.strip).fontHeight,
                                        juce::Colour (layout.background));
        addAndMakeVisible (*label);
    }

    for (const auto& place : buttonOrder())
    {
        auto& button = buttons[(size_t) place.row][(size_t) place.strip - 1];
        button = std::make_unique<MappableButton> (componentNameOf (place.row, place.strip), model);
        button->addListener (this);
        addAndMakeVisible (*button);
    }

    // Needs both loops finished, because it gives each button its label.
    bindControls();
    // Comes last because a change of size calls resized at once, and that needs a child in every
    // cell.
    setSize (600, 400);
}

MixerSection::~MixerSection()
{
    // Undoes the constructor's addListener while the buttons still exist; they are destroyed with
    // the members after this body. Cells of label rows are null here.
    for (auto& row : buttons)
        for (auto& button : row)
            if (button != nullptr)
                button->removeListener (this);
}

// The array keeps ownership, so the pointer is good only as long as the section lives.
MappableButton* MixerSection::buttonAt (Row row, int strip) const { return buttons[(size_t) row][(size_t) strip - 1].get(); }
juce::Label* MixerSection::labelAt (Row row, int strip) const { return labels[(size_t) row][(size_t) strip - 1].get(); }

// Follows the order of the row enum and then the strips, not the order in which the buttons were
// added.
std::vector<MappableButton*> MixerSection::getButtons() const
{
    std::vector<MappableButton*> all;

    for (const auto& row : buttons)
        for (const auto& button : row)
            if (button != nullptr)
                all.push_back (button.get());

    return all;
}

void MixerSection::bindControls()
{
    auto map = model.getCurrentMap();

    for (const auto& layout : rowLayouts)
    {
        for (int strip = 1; strip <= stripCount; ++strip)
        {
            // Null for label rows, which have nothing to bind.
            auto* button = buttonAt (layout.row, strip);

            if (button == nullptr)
                continue;

            button->setLabel (labelAt (layout.captionRow, strip));
            button->setKind (layout.kind);
            // The mute button of strip 2, for example, looks up id 17 + 2 - 1 = 18 in the map.
            button->bindControl (controlById (map, idOf (layout.row, strip)));
            SurfaceLook::paintButton (*button, SurfaceLook::transparent, SurfaceLook::OwnCaption::lookAndFeel);
        }
    }
}

// Places come from the surface geometry by row and strip alone; the section's own size plays no
// part.
void MixerSection::resized()
{
    for (const auto& layout : rowLayouts)
    {
        for (int strip = 1; strip <= stripCount; ++strip)
        {
            if (auto* label = labelAt (layout.row, strip))
                label->setBounds (boundsOf (layout.row, strip));
            else
                buttonAt (layout.row, strip)->setBounds (boundsOf (layout.row, strip));
        }
    }
}

} // namespace keyloom
