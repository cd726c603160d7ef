#pragma once

#include <juce_data_structures/juce_data_structures.h>

// What the text of an XML document from outside (a mapping file, the firmware index) must look like
// before JUCE's XML parser may see it. The parser recurses once per level of nesting, so deep
// nesting overflows the stack; it loops forever on a processing instruction followed by text
// inside an element; it expands entities that a document type defines; it accepts a document cut
// off inside the root's start tag; and where it recovers from an error it may read elements where
// a strict reading sees a comment or a value. So the text is read first in a strict subset of XML
// that the parser reads the same way: an optional XML declaration, one root element, elements with
// quoted attribute values, text, comments and CDATA sections, the five named and the numeric
// character references, and nesting, elements and attributes within the reader's bounds. The
// parser's time grows with the square of the attributes of one element, so that bound keeps
// parsing quick.
namespace keyloom::StrictXmlText
{
struct Bounds
{
    int deepestNesting;
    int mostElements;
    int mostAttributes; // on one element
};

// The text of a document's bytes, read as juce::String::createStringFromData reads them: UTF-16 or
// UTF-8 after a byte-order mark, UTF-8, else Windows-1252.
juce::String decode (const juce::MemoryBlock& bytes);

// Fails with the reason the text may not be parsed: "is not XML", or which bound it passes.
juce::Result check (const juce::String& text, const Bounds& bounds);

// Checks the text, parses it and converts it into tree; text elements, which a value tree cannot
// hold, are dropped. Fails as check does, and leaves tree as it was.
juce::Result readTree (const juce::String& text, const Bounds& bounds, juce::ValueTree& tree);
} // namespace keyloom::StrictXmlText
