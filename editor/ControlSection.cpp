/*
 * Builds the master unit's part of the surface from one table of labels and buttons, and binds the
 * buttons to the model's current map. The constructor creates the children, sizes the section,
 * which lays them out, and then binds them. Binding goes through the table for the plain buttons
 * and ends with the two jog halves, whose ids depend on the current jog layer. Labels and buttons
 * share one numbering, so each child number has a component in just one of the two vectors.
 */
#include "ControlSection.h"

#include "MapTree.h"
#include "SurfaceGeometry.h"
#include "SurfaceLook.h"

namespace keyloom
{

namespace
{
    // The section's children in the order they are added, numbered 1..38; where each sits is the
    // surface geometry's. A row with a text is a label; a row with a control id is a button, whose
    // caption goes to the label numbered in captionLabel (0: on the button itself).
    struct ChildRow
    {
        // Serves as the index into both vectors and as the key to the surface geometry, so it must
        // be unique and within 1 to childCount.
        int number;
        const char* text;
        // Used for labels only; a button takes its colours from buttonLooks.
        juce::uint32 background;
        int controlId;
        // Has to be the number of a label row, since bindControls hands that label to the button.
        int captionLabel;
        const char* componentName;
    };

    constexpr juce::uint32 clear = 0x00000000;
    // The alpha byte comes first: 0x0a is 10 of 255, a white veil of about 4 percent over what
    // lies beneath.
    constexpr juce::uint32 tinted = 0x0affffff;

    // clang-format off
constexpr ChildRow childRows[] = {
    {  1, "(M)",    clear,   0,  0, "" },
    {  2, "Vol.M",  tinted,  0,  0, "" },
    {  3, "Tou.M",  tinted,  0,  0, "" },
    {  4, "Sel.M",  tinted,  0,  0, "" },
    {  5, "Mute.M", tinted,  0,  0, "" },
    {  6, "Solo.M", tinted,  0,  0, "" },
    {  7, "Lock",   clear,   0,  0, "" },
    {  8, nullptr,  0,      53,  3, "" },
    {  9, nullptr,  0,      52,  4, "" },
    { 10, nullptr,  0,      51,  5, "" },
    { 11, nullptr,  0,      50,  6, "" },
    { 12, nullptr,  0,      49,  0, "" },
    { 13, nullptr,  0,      54, 28, "" },
    { 14, nullptr,  0,      55, 29, "" },
    { 15, nullptr,  0,      56, 30, "" },
    { 16, nullptr,  0,      57, 31, "" },
    { 17, nullptr,  0,      58, 32, "" },
    { 18, nullptr,  0,      59, 33, "" },
    { 19, nullptr,  0,      60, 34, "" },
    { 20, nullptr,  0,      61, 35, "" },
    { 21, nullptr,  0,      62, 36, "" },
    { 22, nullptr,  0,      63, 37, "" },
    { 23, nullptr,  0,      73,  0, "" },
    { 24, nullptr,  0,      74,  0, "" },
    { 25, nullptr,  0,      64,  0, "" },
    { 26, nullptr,  0,      75,  0, "" },
    { 27, nullptr,  0,      76,  0, "" },
    { 28, "1<",     tinted,  0,  0, "" },
    { 29, ">1",     tinted,  0,  0, "" },
    { 30, "<<8",    tinted,  0,  0, "" },
    { 31, "8>>",    tinted,  0,  0, "" },
    { 32, "<<",     tinted,  0,  0, "" },
    { 33, ">>",     tinted,  0,  0, "" },
    { 34, ">",      tinted,  0,  0, "" },
    { 35, "[]",     tinted,  0,  0, "" },
    { 36, "Record", tinted,  0,  0, "" },
    { 37, "Loop",   tinted,  0,  0, "" },
    { 38, nullptr,  0,      85,  2, "new button" },
};
    // clang-format on

    constexpr int childCount = (int) std::size (childRows);
    // Stops the build when a row is added here without a place in the geometry, or the other way
    // round. It compares only the counts, not the numbers in the rows.
    static_assert (childCount == SurfaceGeometry::sectionChildCount);
    constexpr int lockButton = 12;
    // The position in this array is the direction given to jogIdAt, so swapping the two would bind
    // each half to the other's turn.
    constexpr int jogPairButtons[2] = { 23, 24 };
    constexpr int layerButtonNumbers[2] = { 26, 27 };

    // How each bound button looks, by control id.
    struct ButtonLook
    {
        int firstId, lastId;
        juce::Colour face;
        SurfaceLook::OwnCaption caption;
    };

    // The id ranges must stay disjoint, because paintBound does not stop at the first match and
    // would paint a button once for each range that holds its id.
    const ButtonLook buttonLooks[] = {
        { 49, 49, SurfaceLook::plainButton, SurfaceLook::OwnCaption::hidden },
        { 50, 64, SurfaceLook::plainButton, SurfaceLook::OwnCaption::light },
        { 73, 74, SurfaceLook::jogButton, SurfaceLook::OwnCaption::light },
        { 75, 76, SurfaceLook::jogButton, SurfaceLook::OwnCaption::hidden },
        { 85, 85, SurfaceLook::transparent, SurfaceLook::OwnCaption::lookAndFeel },
        { 86, 89, SurfaceLook::jogButton, SurfaceLook::OwnCaption::light },
    };

    void paintBound (MappableButton& button, int id)
    {
        for (const auto& look : buttonLooks)
            if (id >= look.firstId && id <= look.lastId)
                SurfaceLook::paintButton (button, look.face, look.caption);
    }

    juce::Rectangle<int> boundsOf (const ChildRow& row) { return SurfaceGeometry::sectionPlace (row.number).bounds; }
} // namespace

ControlSection::ControlSection (OrbiqPlus& modelToShow)
    : model (modelToShow)
{
    setName ("ControlSection");
    // One slot more than there are children, so that child numbers index directly; slot 0 stays
    // empty in both vectors.
    labels.resize ((size_t) childCount + 1);
    buttons.resize ((size_t) childCount + 1);

    for (const auto& row : childRows)
    {
        if (row.text != nullptr)
        {
            auto& label = labels[(size_t) row.number];
            label = SurfaceLook::makeLabel (row.text, SurfaceGeometry::sectionPlace (row.number).fontHeight, juce::Colour (row.background));
            addAndMakeVisible (*label);
        }
        else
        {
            auto& button = buttons[(size_t) row.number];
            button = std::make_unique<MappableButton> (row.componentName, model);
            button->addListener (this);
            addAndMakeVisible (*button);
        }
    }

    for (int number = 0; number < 2; ++number)
    {
        jogPair[(size_t) number] = buttonNumbered (jogPairButtons[number]);
        layerButtons[(size_t) number] = buttonNumbered (layerButtonNumbers[number]);
    }

    // The lock indicator is not a control the user can pick, with the mouse or the keyboard.
    buttonNumbered (lockButton)->setInterceptsMouseClicks (false, false);
    buttonNumbered (lockButton)->setWantsKeyboardFocus (false);

    // Setting the size calls resized, which looks up every child, so this has to come after the
    // loop that creates them.
    setSize (600, 400);
    bindControls();
}

ControlSection::~ControlSection()
{
    for (auto& button : buttons)
        if (button != nullptr)
            button->removeListener (this);
}

// Null for a number that belongs to a label, which is how bindControls skips the label rows.
MappableButton* ControlSection::buttonNumbered (int number) const { return buttons[(size_t) number].get(); }
juce::Label* ControlSection::labelNumbered (int number) const { return labels[(size_t) number].get(); }

// In child-number order, with the lock indicator included and each jog half once, whatever the
// layer. The section keeps ownership, so the pointers last only as long as it does.
std::vector<MappableButton*> ControlSection::getButtons() const
{
    std::vector<MappableButton*> all;

    for (const auto& button : buttons)
        if (button != nullptr)
            all.push_back (button.get());

    return all;
}

void ControlSection::bindControls()
{
    auto map = model.getCurrentMap();

    for (const auto& row : childRows)
    {
        auto* button = buttonNumbered (row.number);

        if (button == nullptr)
            continue;

        // Done before the jog halves are skipped, since bindJogPair sets no look. They are painted
        // by their table ids 73 and 74, so their look stays the same on every layer.
        paintBound (*button, row.controlId);

        // The jog halves are bound once, to the current jog layer, below: bound to another control
        // in passing, they would tell screen readers of a value they do not keep.
        if (jogPlaceOf (row.controlId).has_value())
            continue;

        // Label slot 0 is empty, so without this check a button that carries its own caption would
        // be given a null label.
        if (row.captionLabel != 0)
            button->setLabel (labelNumbered (row.captionLabel));

        button->setKind (kindOfId (row.controlId));
        button->bindControl (controlById (map, row.controlId));
    }

    bindJogPair();
}

// Reads the layer and the mode afresh on each call, so it has to run again after either changes
// for the halves to follow. On layer 0 they get ids 73 and 74, the ones in the table.
void ControlSection::bindJogPair()
{
    auto map = model.getCurrentMap();
    auto layer = model.getEditorState().jogLayer;
    auto userMode = isUserMode (model.getCurrentMode());

    for (int direction = 0; direction < 2; ++direction)
    {
        auto id = jogIdAt (layer, direction);
        auto* half = jogPair[(size_t) direction];
        // Outside user mode both halves count as the jog wheel, whatever kind their ids have; in
        // user mode each takes the kind of the id it is bound to.
        half->setKind (userMode ? kindOfId (id) : ControlKind::JogWheel);
        half->bindControl (controlById (map, id));
    }
}

// A child without a label must be a button, so the second lookup is used without a null check.
// That holds only once the constructor has created all the children.
void ControlSection::resized()
{
    for (const auto& row : childRows)
    {
        if (auto* label = labelNumbered (row.number))
            label->setBounds (boundsOf (row));
        else
            buttonNumbered (row.number)->setBounds (boundsOf (row));
    }
}

} // namespace keyloom
