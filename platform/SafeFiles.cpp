/*
 * Supplies the default size limit for reading, the check made before a replacement, and a write
 * that reports success only when the file on disk has the expected size.
 */
#include "native/SafeFilesCommon.h"

namespace keyloom
{

const char* const SafeFiles::tooLarge = "is larger than 1 MiB";

juce::Result SafeFiles::read (const juce::File& file, juce::MemoryBlock& bytes)
{
    // A file of exactly 1048576 bytes passes; 1048577 is refused.
    return read (file, bytes, largestFileSize, [] (juce::int64 size)
                 { return size > (juce::int64) largestFileSize ? juce::String (tooLarge) : juce::String(); });
}

juce::Result SafeFiles::checkReplaceable (const juce::File& file)
{
    juce::File target;
    return replaceableTarget (file, target);
}

juce::Result SafeFiles::writeAll (const juce::File& file, const juce::MemoryBlock& bytes)
{
    // JUCE opens an existing file at its end, so the size check below succeeds only if the file
    // starts out missing or empty.
    juce::FileOutputStream out (file);

    if (! out.openedOk())
        return out.getStatus();

    if (! out.write (bytes.getData(), bytes.getSize()))
        return juce::Result::fail ("Write failed");

    out.flush();

    if (out.getStatus().failed())
        return out.getStatus();

    // The stream does not notice a short write (a full disk, a file size limit); the size does.
    return file.getSize() == (juce::int64) bytes.getSize() ? juce::Result::ok() : juce::Result::fail ("Not all of it was written");
}

} // namespace keyloom
