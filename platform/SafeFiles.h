#pragma once

#include <functional>
#include <juce_core/juce_core.h>

namespace keyloom
{

// Reading and replacing the files the program works on: mappings, firmware images, downloads. A failure's
// message is the reason alone, worded to follow the file's name ("no such file", "is a folder").
namespace SafeFiles
{
    // A full mapping is about 11 KB; anything near this size is not one.
    constexpr size_t largestFileSize = 1024 * 1024;
    extern const char* const tooLarge;

    // Reads a regular file of at most largestFileSize bytes. Nothing else is opened for reading or
    // read: a folder, a named pipe or a device fails at once, a larger file before it is read.
    juce::Result read (const juce::File& file, juce::MemoryBlock& bytes);

    // What is wrong with a file of this many bytes, worded like the other reasons; empty when nothing.
    using SizeProblem = std::function<juce::String (juce::int64 size)>;

    // Reads a regular file as the other read does, for files of other sizes: sizeProblem judges the
    // size the file system gives before the file is opened, and again the size read, of which at most
    // largest + 1 bytes are read.
    juce::Result read (const juce::File& file, juce::MemoryBlock& bytes, size_t largest, const SizeProblem& sizeProblem);

    // Whether replace could write this file: its name, the kind of what stands there, its folder.
    juce::Result checkReplaceable (const juce::File& file);

    // Replaces the content of a regular file, or creates it, through a temporary file next to it, so
    // that a failed write, a file marked read-only or one another program holds open leaves the old
    // content. A symbolic link is followed and its target written; a replaced file keeps its
    // permissions. A folder, a device or any other kind of file is left untouched.
    juce::Result replace (const juce::File& file, const juce::MemoryBlock& bytes);

    // True when both name one existing file, once links are followed.
    bool isSameFile (const juce::File& a, const juce::File& b);
} // namespace SafeFiles

} // namespace keyloom
