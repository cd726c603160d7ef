#pragma once

#include <juce_core/juce_core.h>

// Reading and replacing the files the model and the command-line tool work on. A failure's
// message is the reason alone, worded to follow the file's name ("no such file", "is a folder").
namespace MappingFileIo
{
// A full mapping is about 11 KB; anything near this size is not one.
constexpr size_t largestFileSize = 1024 * 1024;
extern const char* const tooLarge;

// Reads a regular file of at most largestFileSize bytes. Nothing else is opened for reading or
// read: a folder, a named pipe or a device fails at once, a larger file before it is read.
juce::Result read (const juce::File& file, juce::MemoryBlock& bytes);

// Replaces the content of a regular file, or creates it, through a temporary file next to it, so
// that a failed write, a file marked read-only or one another program holds open leaves the old
// content. A symbolic link is followed and its target written; a replaced file keeps its
// permissions. A folder, a device or any other kind of file is left untouched.
juce::Result replace (const juce::File& file, const juce::MemoryBlock& bytes);

// True when both name one existing file, once links are followed.
bool isSameFile (const juce::File& a, const juce::File& b);
} // namespace MappingFileIo
