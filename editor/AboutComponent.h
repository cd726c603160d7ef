#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The about box: the program's name, version and build, the maker's notice and a link to the
// maker's web site, on a dark panel of 500 x 278.
class AboutComponent : public juce::Component
{
public:
    AboutComponent();
    ~AboutComponent() override;

    static juce::String versionText(); // "V2.19 Build 5E"
    static juce::String noticeLine();
    static juce::URL webSite();

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    std::unique_ptr<juce::Label> titleLabel;
    std::unique_ptr<juce::Label> noticeLabel;
    std::unique_ptr<juce::HyperlinkButton> linkButton;
    std::unique_ptr<juce::Label> versionLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutComponent)
};
