/*
 * Loads a firmware image into memory, using one size rule both to check the file and to word the
 * refusal.
 */
#include "FirmwareImage.h"

#include "SafeFiles.h"
#include "UpgradePackets.h"

namespace keyloom
{
juce::String imageSizeProblem (juce::int64 size)
{
    if (size >= minImageSize && size < imageSizeLimit)
        return {};

    return "has " + juce::String (size) + " bytes; an image has at least " + juce::String (minImageSize) + " and fewer than "
           + juce::String (imageSizeLimit);
}

juce::Result readFirmwareImage (const juce::File& file, juce::MemoryBlock& image)
{
    // Emptied first and filled only after a successful read, so a failure leaves no old or partial
    // bytes.
    image.reset();
    juce::MemoryBlock bytes;

    if (auto read = SafeFiles::read (file, bytes, (size_t) imageSizeLimit - 1, imageSizeProblem); read.failed())
        return read;

    image = std::move (bytes);
    return juce::Result::ok();
}
} // namespace keyloom
