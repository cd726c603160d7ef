#pragma once

#include <juce_core/juce_core.h>

namespace keyloom
{
/** The text every refused image shows first; the reason follows on its own line. */
inline constexpr const char* firmwareExceptionText = "Firmware exception!";

/** Why an image of this many bytes cannot be flashed; empty when it can. */
juce::String imageSizeProblem (juce::int64 size);

/** Reads a firmware image as the mapping files are read: only a regular file (links followed),
    its size from the file system first, then at most that many bytes. On failure image is left
    empty and the result is the reason alone, worded to follow the file's name. */
juce::Result readFirmwareImage (const juce::File& file, juce::MemoryBlock& image);
} // namespace keyloom
