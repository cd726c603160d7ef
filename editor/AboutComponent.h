#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace keyloom
{

// The about box: the program's name, version and build, the maker's notice, a link to the
// maker's web site and a button that opens the user guide, on a dark panel of 500 x 278.
class AboutComponent : public juce::Component
{
public:
    // Shows a page in the system's browser; the tests record the page instead.
    using Browser = std::function<void (const juce::URL&)>;

    explicit AboutComponent (const juce::File& guide = guideFile(), Browser browser = openInSystemBrowser);
    ~AboutComponent() override;

    static juce::String versionText(); // "V2.19 Build 5E"
    static juce::String noticeLine();
    static juce::URL webSite();

    // The guide installed with the running program, and with a program in another folder.
    static juce::File guideFile();
    static juce::File guideFileFor (const juce::File& program);
    static void openInSystemBrowser (const juce::URL& page);

    // Opens the guide; off, with the missing file as its tooltip, when the guide is not there.
    juce::TextButton& getGuideButton() { return *guideButton; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    std::unique_ptr<juce::Label> titleLabel;
    std::unique_ptr<juce::Label> noticeLabel;
    std::unique_ptr<juce::HyperlinkButton> linkButton;
    std::unique_ptr<juce::Label> versionLabel;
    std::unique_ptr<juce::TextButton> guideButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutComponent)
};

} // namespace keyloom
