/*
 * Turns the bytes of an XML document into a value tree, letting juce::parseXML see the text only
 * after a strict reading has accepted it. A StrictReader walks the UTF-8 text once, without
 * recursion, moving one shared position forward. Its read and skip methods return false to refuse
 * the text, and that result passes straight up to readDocument, which turns it into a reason.
 * readTree runs check first, then parses, drops the text elements and converts.
 */
#include "StrictXmlText.h"

#include <optional>
#include <string_view>

namespace
{
using keyloom::StrictXmlText::Bounds;

const juce::String notXml { "is not XML" };

// Serves one text: nothing resets the position or the element count, so a second document needs a
// new reader. The position may equal s.size() but must not pass it, because string_view::compare
// throws beyond the end.
class StrictReader
{
public:
    StrictReader (std::string_view textToRead, const Bounds& boundsToKeep)
        : s (textToRead)
        , bounds (boundsToKeep)
    {
    }

    // The reason the text is refused, or nothing.
    std::optional<juce::String> readDocument()
    {
        // Only a passed bound records a problem, so a failure without one is a syntax error.
        if (! readStrictly())
            return problem.value_or (notXml);

        return std::nullopt;
    }

private:
    bool readStrictly()
    {
        skipSpaces();

        if (startsWith ("<?xml") && ! skipPast ("?>"))
            return false;

        int depth = 0;
        bool rootRead = false;

        // Each round handles one piece of markup. For "<a><b/></a>", depth becomes 1 at <a>, stays
        // 1 at <b/>, and returns to 0 at </a>, which sets rootRead; the next round finds the end
        // of the text and succeeds.
        for (;;)
        {
            if (depth == 0)
            {
                if (! skipSpacesAndComments())
                    return false;

                if (pos == s.size())
                    return rootRead;

                // Outside the root only spaces and comments may stand, so stray text or a second
                // root is refused.
                if (rootRead || s[pos] != '<')
                    return false;
            }
            else if (! readText())
            {
                return false;
            }

            if (startsWith ("<!--"))
            {
                if (! skipComment())
                    return false;
            }
            else if (startsWith ("<![CDATA["))
            {
                if (depth == 0 || ! skipPast ("]]>"))
                    return false;
            }
            else if (startsWith ("</"))
            {
                if (depth == 0 || ! readEndTag())
                    return false;

                rootRead = --depth == 0;
            }
            else
            {
                // A document type or processing instruction also lands here and is refused, since
                // '!' or '?' cannot begin a name.
                bool empty = false;

                if (! readStartTag (empty))
                    return false;

                if (++elements > bounds.mostElements)
                    return refuse ("has more than " + juce::String (bounds.mostElements) + " elements");

                // An empty element opens no level: with deepestNesting 2, "<a><b><c/>" is within
                // the bound but "<a><b><c>" passes it. At depth 0 it is the whole root.
                if (empty)
                    rootRead = depth == 0;
                else if (++depth > bounds.deepestNesting)
                    return refuse ("nests elements more than " + juce::String (bounds.deepestNesting) + " levels deep");
            }
        }
    }

    bool refuse (const juce::String& reason)
    {
        problem = reason;
        return false;
    }

    static bool isSpace (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    static bool isNameChar (char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ':' || c == '.';
    }

    bool startsWith (std::string_view prefix) const { return s.compare (pos, prefix.size(), prefix) == 0; }

    bool consume (std::string_view prefix)
    {
        if (! startsWith (prefix))
            return false;

        pos += prefix.size();
        return true;
    }

    bool skipPast (std::string_view end)
    {
        // Without the end marker the position moves to the end of the text and the caller refuses.
        auto at = s.find (end, pos);
        pos = at == std::string_view::npos ? s.size() : at + end.size();
        return at != std::string_view::npos;
    }

    void skipSpaces()
    {
        while (pos < s.size() && isSpace (s[pos]))
            ++pos;
    }

    bool skipComment()
    {
        // Stepping over the opening first keeps its dashes from serving as the close, so "<!-->"
        // is still an open comment.
        pos += 4;
        return skipPast ("-->");
    }

    bool skipSpacesAndComments()
    {
        for (;;)
        {
            skipSpaces();

            if (! startsWith ("<!--"))
                return true;

            if (! skipComment())
                return false;
        }
    }

    bool readName()
    {
        auto start = pos;

        while (pos < s.size() && isNameChar (s[pos]))
            ++pos;

        return pos > start;
    }

    bool readDigits (bool hex, size_t most)
    {
        auto start = pos;

        // Stops after most digits, so a ninth digit in a reference stays unread and the caller's
        // test for ";" fails.
        while (pos < s.size() && pos - start < most && (hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) s[pos]) >= 0 : (s[pos] >= '0' && s[pos] <= '9')))
            ++pos;

        return pos > start;
    }

    // "&amp;", "&quot;", "&apos;", "&lt;", "&gt;", "&#" decimal ";" or "&#x" hexadecimal ";".
    bool readReference()
    {
        for (auto named : { "&amp;", "&quot;", "&apos;", "&lt;", "&gt;" })
            if (consume (named))
                return true;

        // A failed consume leaves the position alone, so the decimal form below is tried from the
        // same '&'.
        if (consume ("&#x"))
            return readDigits (true, 8) && consume (";");

        return consume ("&#") && readDigits (false, 8) && consume (";");
    }

    // Text up to the next '<'; the end of the text is an element left open.
    bool readText()
    {
        while (pos < s.size() && s[pos] != '<')
        {
            // A bare '&' is refused, as it must begin one of the accepted references.
            if (s[pos] != '&')
                ++pos;
            else if (! readReference())
                return false;
        }

        return pos < s.size();
    }

    bool readQuoted()
    {
        if (pos == s.size() || (s[pos] != '"' && s[pos] != '\''))
            return false;

        auto quote = s[pos++];

        while (pos < s.size() && s[pos] != quote)
        {
            if (s[pos] == '<')
                return false;

            if (s[pos] != '&')
                ++pos;
            else if (! readReference())
                return false;
        }

        // Fails when the text ended before the closing quote.
        return consume (std::string_view (&quote, 1));
    }

    bool readStartTag (bool& empty)
    {
        ++pos;

        if (! readName())
            return false;

        for (int attributes = 0;; ++attributes)
        {
            skipSpaces();

            empty = consume ("/>");

            if (empty || consume (">"))
                return true;

            // Tested after the tag's end, so exactly mostAttributes are accepted; with a bound of
            // 2, the third is refused before its name is read.
            if (attributes == bounds.mostAttributes)
                return refuse ("has more than " + juce::String (bounds.mostAttributes) + " attributes on one element");

            if (! readName())
                return false;

            skipSpaces();

            if (! consume ("="))
                return false;

            skipSpaces();

            if (! readQuoted())
                return false;
        }
    }

    bool readEndTag()
    {
        pos += 2;

        if (! readName())
            return false;

        skipSpaces();
        return consume (">");
    }

    std::string_view s;
    const Bounds bounds;
    size_t pos = 0;
    int elements = 0;
    std::optional<juce::String> problem;
};

// A value tree has nothing like an XML text element, and converting one asserts.
void removeTextElements (juce::XmlElement& element)
{
    // Recurses once per level, so it relies on the nesting bound that check has already enforced.
    element.deleteAllTextElements();

    for (auto* child : element.getChildIterator())
        removeTextElements (*child);
}
} // namespace

juce::String keyloom::StrictXmlText::decode (const juce::MemoryBlock& bytes)
{
    // JUCE 7.0.5 reads one byte past data that is exactly a UTF-8 byte-order mark, so it reads a
    // copy that ends with a zero byte.
    juce::MemoryBlock terminated (bytes.getSize() + 1, true);
    // The size passed on below leaves out the added zero: a 3-byte file takes a 4-byte copy but is
    // still read as 3 bytes.
    terminated.copyFrom (bytes.getData(), 0, bytes.getSize());
    return juce::String::createStringFromData (terminated.getData(), (int) bytes.getSize());
}

juce::Result keyloom::StrictXmlText::check (const juce::String& text, const Bounds& bounds)
{
    // The reader only views the text's own storage, which outlives this temporary; the reason
    // comes back as a separate string.
    if (auto problem = StrictReader (text.toRawUTF8(), bounds).readDocument())
        return juce::Result::fail (*problem);

    return juce::Result::ok();
}

juce::Result keyloom::StrictXmlText::readTree (const juce::String& text, const Bounds& bounds, juce::ValueTree& tree)
{
    if (auto checked = check (text, bounds); checked.failed())
        return checked;

    auto xml = juce::parseXML (text);

    // The parser may still reject text that passed the check, and the caller then gets the same
    // reason as for a syntax error.
    if (xml == nullptr)
        return juce::Result::fail (notXml);

    removeTextElements (*xml);
    tree = juce::ValueTree::fromXml (*xml);
    return juce::Result::ok();
}
