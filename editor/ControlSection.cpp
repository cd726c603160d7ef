#include "ControlSection.h"

#include "MapTree.h"
#include "SurfaceLook.h"

namespace
{
// The section's children in the order they are added, numbered 1..38. A row with a text is a
// label; a row with a control id is a button, whose caption goes to the label numbered in
// captionLabel (0: on the button itself).
struct ChildRow
{
    int number;
    const char* text;
    int x, y, width, height;
    float fontHeight;
    juce::uint32 background;
    int controlId;
    int captionLabel;
    const char* componentName;
};

constexpr juce::uint32 clear = 0x00000000;
constexpr juce::uint32 tinted = 0x0affffff;

// clang-format off
constexpr ChildRow childRows[] = {
    {  1, "(M)",     29, 194, 28, 15, 15, clear,  0, 0, "" },
    {  2, "Vol.M",   -5, 271, 49, 15, 13, tinted, 0, 0, "" },
    {  3, "Tou.M",   -5, 392, 49, 15, 13, tinted, 0, 0, "" },
    {  4, "Sel.M",   34, 288, 49, 15, 13, tinted, 0, 0, "" },
    {  5, "Mute.M",  34, 332, 49, 15, 13, tinted, 0, 0, "" },
    {  6, "Solo.M",  34, 377, 49, 15, 13, tinted, 0, 0, "" },
    {  7, "Lock",    34, 417, 49, 15, 13, clear,  0, 0, "" },
    {  8, nullptr,    4, 353, 29, 33, 0, 0, 53,  3, "" },
    {  9, nullptr,   42, 258, 33, 34, 0, 0, 52,  4, "" },
    { 10, nullptr,   42, 302, 33, 34, 0, 0, 51,  5, "" },
    { 11, nullptr,   42, 347, 33, 34, 0, 0, 50,  6, "" },
    { 12, nullptr,   46, 392, 26, 26, 0, 0, 49,  0, "" },
    { 13, nullptr,   97,  67, 33, 34, 0, 0, 54, 28, "" },
    { 14, nullptr,  147,  67, 33, 34, 0, 0, 55, 29, "" },
    { 15, nullptr,   97, 113, 33, 34, 0, 0, 56, 30, "" },
    { 16, nullptr,  147, 113, 33, 34, 0, 0, 57, 31, "" },
    { 17, nullptr,   97, 159, 33, 34, 0, 0, 58, 32, "" },
    { 18, nullptr,  147, 159, 33, 34, 0, 0, 59, 33, "" },
    { 19, nullptr,   97, 205, 33, 34, 0, 0, 60, 34, "" },
    { 20, nullptr,  147, 205, 33, 34, 0, 0, 61, 35, "" },
    { 21, nullptr,   97, 250, 33, 34, 0, 0, 62, 36, "" },
    { 22, nullptr,  147, 250, 33, 34, 0, 0, 63, 37, "" },
    { 23, nullptr,   94, 332, 47, 59, 0, 0, 73,  0, "" },
    { 24, nullptr,  140, 332, 47, 59, 0, 0, 74,  0, "" },
    { 25, nullptr,   96, 390, 88, 33, 0, 0, 64,  0, "" },
    { 26, nullptr,  101, 299, 26, 26, 0, 0, 75,  0, "" },
    { 27, nullptr,  150, 299, 26, 26, 0, 0, 76,  0, "" },
    { 28, "1<",      89,  53, 49, 15, 15, tinted, 0, 0, "" },
    { 29, ">1",     139,  53, 49, 15, 15, tinted, 0, 0, "" },
    { 30, "<<8",     89,  99, 49, 15, 15, tinted, 0, 0, "" },
    { 31, "8>>",    139,  99, 49, 15, 15, tinted, 0, 0, "" },
    { 32, "<<",      89, 145, 49, 15, 15, tinted, 0, 0, "" },
    { 33, ">>",     139, 145, 49, 15, 15, tinted, 0, 0, "" },
    { 34, ">",       89, 191, 49, 15, 15, tinted, 0, 0, "" },
    { 35, "[]",     139, 191, 49, 15, 15, tinted, 0, 0, "" },
    { 36, "Record",  89, 236, 49, 15, 15, tinted, 0, 0, "" },
    { 37, "Loop",   139, 236, 49, 15, 15, tinted, 0, 0, "" },
    { 38, nullptr,    4, 295, 29, 59, 0, 0, 85,  2, "new button" },
};
// clang-format on

constexpr int childCount = (int) std::size (childRows);
constexpr int lockButton = 12;
constexpr int jogPairButtons[2] = { 23, 24 };
constexpr int layerButtonNumbers[2] = { 26, 27 };

// How each bound button looks, by control id.
struct ButtonLook
{
    int firstId, lastId;
    juce::Colour face;
    SurfaceLook::OwnCaption caption;
};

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

juce::Rectangle<int> boundsOf (const ChildRow& row) { return { row.x, row.y, row.width, row.height }; }
} // namespace

ControlSection::ControlSection (OrbiqPlus& modelToShow)
    : model (modelToShow)
{
    setName ("ControlSection");
    labels.resize ((size_t) childCount + 1);
    buttons.resize ((size_t) childCount + 1);

    for (const auto& row : childRows)
    {
        if (row.text != nullptr)
        {
            auto& label = labels[(size_t) row.number];
            label = SurfaceLook::makeLabel (row.text, row.fontHeight, juce::Colour (row.background));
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

    // The lock indicator is not a control the user can pick.
    buttonNumbered (lockButton)->setInterceptsMouseClicks (false, false);

    setSize (600, 400);
    bindControls();
}

ControlSection::~ControlSection()
{
    for (auto& button : buttons)
        if (button != nullptr)
            button->removeListener (this);
}

MappableButton* ControlSection::buttonNumbered (int number) const { return buttons[(size_t) number].get(); }
juce::Label* ControlSection::labelNumbered (int number) const { return labels[(size_t) number].get(); }

void ControlSection::bindControls()
{
    auto map = model.getCurrentMap();

    for (const auto& row : childRows)
    {
        auto* button = buttonNumbered (row.number);

        if (button == nullptr)
            continue;

        if (row.captionLabel != 0)
            button->setLabel (labelNumbered (row.captionLabel));

        button->setKind (kindOfId (row.controlId));
        button->bindControl (controlById (map, row.controlId));
        paintBound (*button, row.controlId);
    }

    bindJogPair();
}

void ControlSection::bindJogPair()
{
    auto map = model.getCurrentMap();
    auto layer = model.getEditorState().jogLayer;
    auto userMode = isUserMode (model.getCurrentMode());

    for (int direction = 0; direction < 2; ++direction)
    {
        auto id = jogIdAt (layer, direction);
        auto* half = jogPair[(size_t) direction];
        half->setKind (userMode ? kindOfId (id) : ControlKind::JogWheel);
        half->bindControl (controlById (map, id));
    }
}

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
