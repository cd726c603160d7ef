#include "Artwork.h"

#include <iostream>
#include <iterator>
#include <utility>
#include <vector>

namespace keyloom
{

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

    // The sizes in the Windows icon file: the shell's small and large icons, the taskbar's, and the
    // biggest views of Explorer.
    constexpr int windowsIconSizes[] = { 16, 20, 24, 32, 40, 48, 64, 256 };

    // A Windows icon file holds each size as an uncompressed 32-bit bitmap, which every reader of the
    // format takes; only the 256-pixel one is a PNG, as the format allows, to keep the file small.
    juce::MemoryBlock windowsIcon (const juce::Image& icon)
    {
        juce::MemoryOutputStream header, images;
        const auto count = (int) std::size (windowsIconSizes);
        header.writeShort (0);
        header.writeShort (1); // an icon, not a cursor
        header.writeShort ((short) count);
        const int firstImageOffset = 6 + 16 * count;

        for (const auto size : windowsIconSizes)
        {
            const auto image = shrunk (icon, size).convertedToFormat (juce::Image::ARGB);
            const auto start = images.getPosition();

            if (size == 256)
            {
                juce::PNGImageFormat().writeImageToStream (image, images);
            }
            else
            {
                const int maskRowBytes = ((size + 31) / 32) * 4;
                images.writeInt (40); // BITMAPINFOHEADER: the height counts the colour rows and the mask's
                images.writeInt (size);
                images.writeInt (size * 2);
                images.writeShort (1);
                images.writeShort (32);
                images.writeInt (0);
                images.writeInt (size * size * 4 + size * maskRowBytes);
                images.writeInt (0);
                images.writeInt (0);
                images.writeInt (0);
                images.writeInt (0);

                // Rows bottom up, BGRA, not premultiplied; the AND mask stays clear, alpha decides.
                for (int y = size; --y >= 0;)
                    for (int x = 0; x < size; ++x)
                    {
                        const auto colour = image.getPixelAt (x, y);
                        images.writeByte ((char) colour.getBlue());
                        images.writeByte ((char) colour.getGreen());
                        images.writeByte ((char) colour.getRed());
                        images.writeByte ((char) colour.getAlpha());
                    }

                images.writeRepeatedByte (0, (size_t) (size * maskRowBytes));
            }

            header.writeByte ((char) (size & 0xff)); // 0 means 256
            header.writeByte ((char) (size & 0xff));
            header.writeByte (0);
            header.writeByte (0);
            header.writeShort (1);
            header.writeShort (32);
            header.writeInt ((int) (images.getPosition() - start));
            header.writeInt (firstImageOffset + (int) start);
        }

        header << images.getMemoryBlock();
        return header.getMemoryBlock();
    }

    bool writeWindowsIcon (const juce::Image& icon, const juce::File& file)
    {
        const auto data = windowsIcon (icon);

        if (file.replaceWithData (data.getData(), data.getSize()))
            return true;

        std::cerr << "keyloom-artwork: cannot write " << file.getFullPathName() << "\n";
        return false;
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

} // namespace keyloom

int main (int argc, char* argv[])
{
    using namespace keyloom;
    juce::StringArray args (argv + 1, argc - 1);
    const bool overlay = args.contains ("--overlay");
    const bool themeIcons = args.contains ("--theme-icons");
    args.removeString ("--overlay");
    args.removeString ("--theme-icons");

    if (args.size() != 1 || (overlay && themeIcons))
    {
        std::cerr << "usage: keyloom-artwork [--overlay | --theme-icons] OUTPUT_FOLDER\n"
                     "Writes the editor's pictures and the Windows icon keyloom.ico; --overlay adds overlay.png, the master view as the editor\n"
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

    ok = writeWindowsIcon (icon, folder.getChildFile ("keyloom.ico")) && ok;
    return ok ? 0 : 1;
}
