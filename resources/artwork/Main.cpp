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
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray args (argv + 1, argc - 1);
    const bool overlay = args.contains ("--overlay");
    args.removeString ("--overlay");

    if (args.size() != 1)
    {
        std::cerr << "usage: keyloom-artwork [--overlay] OUTPUT_FOLDER\n"
                     "Writes the editor's pictures; --overlay adds overlay.png, the master view as the editor\n"
                     "composes it, with every button and caption label outlined.\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);
    folder.createDirectory();

    const auto logo = Artwork::paintLogo();
    const auto vantorPlate = Artwork::paintNamePlate ("VANTOR", "Master");
    const auto background = Artwork::paintBackground (true);
    const auto icon = Artwork::paintIcon();

    std::vector<std::pair<juce::String, juce::Image>> pictures {
        { "logo.png", logo },
        { "plate-vantor.png", vantorPlate },
        { "plate-surel.png", Artwork::paintNamePlate ("SUREL", "Extender") },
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
