/*
 * Builds the about box from five child components and opens the user guide on request. The
 * constructor takes the guide's file and the browser function from its caller, so both can be
 * replaced, and ends by setting the size, which runs resized() over the finished children. The
 * notice, the version, the web address and the guide's place come from build-time macros through
 * the static methods.
 */
#include "AboutComponent.h"

namespace keyloom
{

namespace
{
    const juce::Colour lightText { 0xffeeeeee };

    std::unique_ptr<juce::Label> makeLabel (const juce::String& text, float height, const juce::String& style, juce::Justification justification)
    {
        auto label = std::make_unique<juce::Label> (juce::String(), text);
        label->setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), height, juce::Font::plain).withTypefaceStyle (style));
        label->setJustificationType (justification);
        label->setEditable (false, false, false);
        label->setColour (juce::Label::textColourId, lightText);
        label->setColour (juce::TextEditor::textColourId, lightText);
        label->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
        return label;
    }
} // namespace

juce::String AboutComponent::versionText()
{
    return "V" + juce::String (KEYLOOM_VERSION) + " Build " + juce::String (KEYLOOM_BUILD_ID).toUpperCase();
}

juce::String AboutComponent::noticeLine() { return KEYLOOM_NOTICE_LINE; }
juce::URL AboutComponent::webSite() { return juce::URL (KEYLOOM_WEB_ADDRESS); }

juce::File AboutComponent::guideFile() { return guideFileFor (juce::File::getSpecialLocation (juce::File::currentExecutableFile)); }

juce::File AboutComponent::guideFileFor (const juce::File& program)
{
    // Resolved against the program's own folder, not the working directory, so it does not matter
    // where the program is started from.
    return program.getParentDirectory().getChildFile (KEYLOOM_GUIDE_FROM_PROGRAMS);
}

// As a file: URL, which leaves the choice of program to the system and survives blanks in the path.
void AboutComponent::openInSystemBrowser (const juce::URL& page) { page.launchInDefaultBrowser(); }

AboutComponent::AboutComponent (const juce::File& guide, Browser browser)
{
    titleLabel = makeLabel ("Keyloom", 50.0f, "Bold", juce::Justification::centred);
    addAndMakeVisible (*titleLabel);

    noticeLabel = makeLabel (noticeLine(), 15.0f, "Regular", juce::Justification::centredLeft);
    addAndMakeVisible (*noticeLabel);

    linkButton = std::make_unique<juce::HyperlinkButton> ("About Us", webSite());
    linkButton->setColour (juce::HyperlinkButton::textColourId, juce::Colour (0xffff0000));
    linkButton->setTooltip (webSite().toString (false));
    linkButton->setButtonText ("About Us");
    addAndMakeVisible (*linkButton);

    versionLabel = makeLabel (versionText(), 18.0f, "Regular", juce::Justification::centred);
    addAndMakeVisible (*versionLabel);

    guideButton = std::make_unique<juce::TextButton> ("User Guide");
    // The guide is looked for once, here; one installed while the box is open is noticed when the
    // box is next built.
    guideButton->setTooltip (guide.existsAsFile() ? guide.getFullPathName() : "Not installed: " + guide.getFullPathName());
    guideButton->setEnabled (guide.existsAsFile());
    // Guide and browser are captured by copy, as the click comes after the constructor's
    // parameters are gone.
    guideButton->onClick = [guide, browser]
    { browser (juce::URL (guide)); };
    addAndMakeVisible (*guideButton);

    // Must stay last: it calls resized(), which dereferences the labels and buttons made above.
    setSize (500, 278);
}

AboutComponent::~AboutComponent()
{
    titleLabel.reset();
    noticeLabel.reset();
    linkButton.reset();
    versionLabel.reset();
    guideButton.reset();
}

void AboutComponent::paint (juce::Graphics& g) { g.fillAll (juce::Colour (0xff222222)); }

void AboutComponent::resized()
{
    auto width = getWidth();
    titleLabel->setBounds (width / 2 - 240, 72, 480, 56);
    versionLabel->setBounds (width / 2 - 234, 128, 150, 24);
    // Five pixels a character: a notice of 40 characters gets 40 * 15 / 3 = 200 pixels.
    noticeLabel->setBounds (13, 243, noticeLine().length() * 15 / 3, 24);
    linkButton->setBounds (393, getHeight() - 36, 94, 24);
    guideButton->setBounds (width / 2 - 60, 186, 120, 28);
}

} // namespace keyloom
