#pragma once

#include "OrbiqPlus.h"

// Mapping files hold the "map" tree of one mode as XML. OrbiqPlus::saveMapping and
// OrbiqPlus::loadMapping are the entry points; these serve callers that hold the bytes already.
namespace MappingFile
{
// How a mapping file is written: an XML declaration naming UTF-8, no document type, attributes
// wrapped onto further lines once a line passes 60 characters.
juce::XmlElement::TextFormat textFormat();

// The bytes of the file for a map; empty when the tree cannot be converted to XML.
juce::MemoryBlock bytesOf (const juce::ValueTree& map);

// What loadMapping does with the content of a file. A file that is not XML, or that holds a
// value which cannot be represented where the model puts it, fails with "Could not load mapping
// data" and leaves the model exactly as it was.
juce::Result load (OrbiqPlus& model, const juce::MemoryBlock& bytes);
} // namespace MappingFile
