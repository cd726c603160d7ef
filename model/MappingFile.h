#pragma once

#include "OrbiqPlus.h"

namespace keyloom
{

// Mapping files hold the "map" tree of one mode as XML. OrbiqPlus::saveMapping and
// OrbiqPlus::loadMapping are the entry points; these serve callers that hold the bytes already.
namespace MappingFile
{
    // The bytes of the file for a map: an XML declaration naming UTF-8, no document type, and the
    // map, with attributes moved onto further lines once those on a line pass 60 characters. Empty
    // when the tree cannot be converted to XML.
    juce::MemoryBlock bytesOf (const juce::ValueTree& map);

    // What loadMapping does with the content of the file named fileName. Content that is empty, larger
    // than 1 MiB, not XML, too large for the parser, not a "map" with "controls", or that holds a value
    // which cannot be represented where the model puts it fails with "Could not load mapping data" and
    // on a second line the file's name and the reason ("song.keyloom is not XML"), and leaves the
    // model exactly as it was.
    juce::Result load (OrbiqPlus& model, const juce::MemoryBlock& bytes, const juce::String& fileName);
} // namespace MappingFile

} // namespace keyloom
