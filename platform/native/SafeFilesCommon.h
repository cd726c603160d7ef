#pragma once

#include "../SafeFiles.h"

namespace keyloom
{

// What the Linux and the Windows sides of SafeFiles share.
namespace SafeFiles
{
    // Writes the bytes to a new file and flushes them to the disk; a short write fails.
    juce::Result writeAll (const juce::File& file, const juce::MemoryBlock& bytes);

    // The file a replacement of this name writes, once checked as checkReplaceable describes.
    juce::Result replaceableTarget (const juce::File& file, juce::File& target);
} // namespace SafeFiles

} // namespace keyloom
