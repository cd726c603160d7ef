#pragma once

#include <juce_core/juce_core.h>

// What the text of a mapping file must look like before the XML parser may see it. The parser
// recurses once per level of nesting, so deep nesting overflows the stack; it loops forever on a
// processing instruction followed by text inside an element; it expands entities that a document
// type defines; it accepts a document cut off inside the root's start tag; and where it recovers
// from an error it may read elements where a strict reading sees a comment or a value. So the
// text is read first in a strict subset of XML that the parser reads the same way: an optional
// XML declaration, one root element, elements with quoted attribute values, text, comments and
// CDATA sections, the five named and the numeric character references, at most eight levels of
// nesting (a mapping file has three), and few enough elements and attributes that parsing is quick.
namespace MappingFileText
{
// Fails with the reason the text may not be parsed: "is not XML", or which bound it passes.
juce::Result check (const juce::String& text);
} // namespace MappingFileText
