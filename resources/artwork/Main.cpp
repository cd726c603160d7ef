#include "Artwork.h"

#include <iostream>
#include <utility>
#include <vector>

namespace
{
bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;

    if (stream.openedOk() && png.writeImageToStream (image, stream))
        return true;

    std::cerr << "keyloom-artwork: cannot write " << file.getFullPathName() << "\n";
    return false;
}

// The sizes of the application icon in the desktop's icon theme.
constexpr int themeIconSizes[] = { 16, 22, 24, 32, 48, 64, 128, 256, 512 };

// One resampling step averages only a few source pixels per target pixel, so a small icon is
// reached by halving first: a single step from 512 to 16 pixels would alias.
juce::Image shrunk (juce::Image image, int size)
{
    while (image.getWidth() / 2 >= size)
        image = image.rescaled (image.getWidth() / 2, image.getHeight() / 2, juce::Graphics::highResamplingQuality);

    return image.getWidth() == size ? image : image.rescaled (size, size, juce::Graphics::highResamplingQuality);
}

// The icon as the hicolor theme lays it out: SIZExSIZE/apps/keyloom.png below the folder.
bool writeThemeIcons (const juce::File& folder)
{
    const auto icon = Artwork::paintIcon();
    bool ok = true;

    for (const auto size : themeIconSizes)
    {
        const auto sizeFolder = folder.getChildFile (juce::String (size) + "x" + juce::String (size)).getChildFile ("apps");
        ok = sizeFolder.createDirectory().wasOk() && writePng (shrunk (icon, size), sizeFolder.getChildFile ("keyloom.png")) && ok;
    }

    return ok;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray args (argv + 1, argc - 1);
    const bool overlay = args.contains ("--overlay");
    const bool themeIcons = args.contains ("--theme-icons");
    args.removeString ("--overlay");
    args.removeString ("--theme-icons");

    if (args.size() != 1 || (overlay && themeIcons))
    {
        std::cerr << "usage: keyloom-artwork [--overlay | --theme-icons] OUTPUT_FOLDER\n"
                     "Writes the editor's pictures; --overlay adds overlay.png, the master view as the editor\n"
                     "composes it, with every button and caption label outlined. --theme-icons writes only the\n"
                     "application icon in the sizes of the desktop's icon theme, as SIZExSIZE/apps/keyloom.png.\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);
    folder.createDirectory();

    if (themeIcons)
        return writeThemeIcons (folder) ? 0 : 1;

    const auto logo = Artwork::paintLogo();
    const auto vantorPlate = Artwork::paintNamePlate (false);
    const auto background = Artwork::paintBackground (true);
    const auto icon = Artwork::paintIcon();

    std::vector<std::pair<juce::String, juce::Image>> pictures {
        { "logo.png", logo },
        { "plate-vantor.png", vantorPlate },
        { "plate-surel.png", Artwork::paintNamePlate (true) },
        { "bg.png", background },
        { "bg-ex.png", Artwork::paintBackground (false) },
        { "icon.png", icon },
        { "icon-64.png", icon.rescaled (64, 64, juce::Graphics::highResamplingQuality) },
    };

    if (overlay)
        pictures.push_back ({ "overlay.png", Artwork::paintOverlay (background, logo, vantorPlate) });

    bool ok = true;
    for (auto& [name, image] : pictures)
        ok = writePng (image, folder.getChildFile (name)) && ok;

    return ok ? 0 : 1;
}
