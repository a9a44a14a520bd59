/*
 * Decides whether XML text from outside may reach JUCE's parser, and then parses it.
 * parseXmlFileData strips a UTF-8 byte-order mark or converts marked UTF-16 through utf8FromUtf16
 * and appendUtf8. parseXmlDocument then runs checkXmlText on the UTF-8 form. checkXmlText cuts the
 * text at its first zero byte and rejects invalid UTF-8. It then lets an XmlTextScanner walk the
 * prolog and root element with one forward-moving pointer. Only a wellFormed result is handed to
 * juce::XmlDocument, and any error that parser reports still gives null.
 */
#include "processor/XmlInput.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantles
{
namespace
{
// Checked in scanRootElement before each start tag is read; the root counts as depth 1, so a 65th
// nested level is rejected.
constexpr int maxNestingDepth = 64;

// Shortest forms only, no surrogates, nothing above U+10FFFF: the forms JUCE's decoder steps through without
// running past a sequence's end.
bool isValidUtf8 (const unsigned char* text, size_t numBytes) noexcept
{
    for (size_t i = 0; i < numBytes;)
    {
        const auto lead = text[i];

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        size_t continuationBytes = 0;
        // Only the first continuation byte gets a narrowed range, and that range excludes overlong
        // forms (E0 needs A0 or more, F0 needs 90 or more), surrogates (ED stops at 9F) and values
        // above U+10FFFF (F4 stops at 8F); ED A0 80 would be U+D800 and fails because A0 is above
        // 9F.
        unsigned char lowest = 0x80, highest = 0xbf; // range of the first continuation byte

        // C0 and C1 could only start overlong forms; stray continuation bytes 80 to BF and leads
        // F5 to FF fall to the else and fail.
        if (lead >= 0xc2 && lead <= 0xdf)
        {
            continuationBytes = 1;
        }
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            continuationBytes = 2;
            lowest = lead == 0xe0 ? 0xa0 : 0x80;
            highest = lead == 0xed ? 0x9f : 0xbf;
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            continuationBytes = 3;
            lowest = lead == 0xf0 ? 0x90 : 0x80;
            highest = lead == 0xf4 ? 0x8f : 0xbf;
        }
        else
        {
            return false;
        }

        // The length test comes first so nothing past the end is read: a lead E2 with one byte
        // after it gives numBytes - i = 2, not more than 2, and fails.
        if (numBytes - i <= continuationBytes || text[i + 1] < lowest || text[i + 1] > highest)
            return false;

        for (size_t k = 2; k <= continuationBytes; ++k)
            if ((text[i + k] & 0xc0) != 0x80)
                return false;

        i += continuationBytes + 1;
    }

    return true;
}

// Encodes one code point in its shortest form; callers pass only non-surrogate values up to U+FFFF
// or combined pairs up to U+10FFFF. U+00E9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
void appendUtf8 (std::string& text, juce::uint32 c)
{
    const auto byte = [&text] (juce::uint32 b) { text.push_back ((char) (unsigned char) b); };

    if (c < 0x80)
    {
        byte (c);
    }
    else if (c < 0x800)
    {
        byte (0xc0 | (c >> 6));
        byte (0x80 | (c & 0x3f));
    }
    else if (c < 0x10000)
    {
        byte (0xe0 | (c >> 12));
        byte (0x80 | ((c >> 6) & 0x3f));
        byte (0x80 | (c & 0x3f));
    }
    else
    {
        byte (0xf0 | (c >> 18));
        byte (0x80 | ((c >> 12) & 0x3f));
        byte (0x80 | ((c >> 6) & 0x3f));
        byte (0x80 | (c & 0x3f));
    }
}

// UTF-16 code units (after the byte-order mark) as UTF-8; nothing when a unit is cut short or a surrogate is not
// one half of a pair, where a decoder would have to guess.
std::optional<std::string> utf8FromUtf16 (const unsigned char* bytes, size_t numBytes, bool bigEndian)
{
    if (numBytes % 2 != 0)
        return std::nullopt;

    const auto unitAt = [bytes, bigEndian] (size_t i) {
        return bigEndian ? (juce::uint32) (bytes[i] << 8 | bytes[i + 1])
                         : (juce::uint32) (bytes[i] | bytes[i + 1] << 8);
    };

    const auto isHigh = [] (juce::uint32 unit) { return unit >= 0xd800 && unit <= 0xdbff; };
    const auto isLow = [] (juce::uint32 unit) { return unit >= 0xdc00 && unit <= 0xdfff; };

    std::string text;
    // A two-byte unit becomes at most three UTF-8 bytes and a four-byte pair exactly four, so one
    // and a half times the input always suffices.
    text.reserve (numBytes * 3 / 2);

    for (size_t i = 0; i < numBytes; i += 2)
    {
        auto c = unitAt (i);

        // A low surrogate seen here has no high half before it, since a valid pair consumes its
        // low half below.
        if (isLow (c))
            return std::nullopt;

        if (isHigh (c))
        {
            // A high surrogate in the last unit, or followed by anything but a low one, has no
            // partner.
            if (i + 2 >= numBytes || ! isLow (unitAt (i + 2)))
                return std::nullopt;

            i += 2;
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xd800) << 10) + (unitAt (i) - 0xdc00);
        }

        appendUtf8 (text, c);
    }

    return text;
}

// Reads the text in the form that JUCE's parser reads without an error, so that both see the same structure.
class XmlTextScanner
{
public:
    XmlTextScanner (const char* text, size_t numBytes) noexcept : pos (text), end (text + numBytes) {}

    // A prolog that leaves no '<' or holds an unterminated comment or instruction gives noElement.
    // A "<!DOCTYPE" leaves the loop but then fails as a start tag, since '!' is no name character.
    XmlTextCheck scan()
    {
        // Before the root: white space, comments and processing instructions, as JUCE skips them. A document type is
        // not read: its entities are where JUCE's expansion recurses without end.
        for (;;)
        {
            skipSpaces();

            if (startsWith ("<!--"))
            {
                if (! skipPast ("<!--", "-->"))
                    return XmlTextCheck::noElement;
            }
            else if (startsWith ("<?"))
            {
                if (! skipPast ("<?", "?>"))
                    return XmlTextCheck::noElement;
            }
            else
            {
                break;
            }
        }

        if (pos == end || *pos != '<')
            return XmlTextCheck::noElement;

        return scanRootElement() ? XmlTextCheck::wellFormed : XmlTextCheck::rejected;
    }

private:
    // Returns at the end tag or self-closing tag that brings depth back to zero, so bytes after
    // the root are never read.
    bool scanRootElement()
    {
        int depth = 0;

        while (pos < end)
        {
            if (*pos == '&')
            {
                if (! skipReference())
                    return false;
            }
            else if (*pos != '<')
            {
                ++pos;
            }
            else if (startsWith ("<!--"))
            {
                if (! skipPast ("<!--", "-->"))
                    return false;
            }
            else if (startsWith ("<![CDATA["))
            {
                if (! skipPast ("<![CDATA[", "]]>"))
                    return false;
            }
            else if (startsWith ("</"))
            {
                if (! skipEndTag())
                    return false;

                if (--depth == 0)
                    return true;
            }
            else
            {
                // Anything else that opens with '<' must be a start tag; "<?" and "<!" inside the document are not.
                if (++depth > maxNestingDepth)
                    return false;

                bool isEmpty = false;

                if (! skipStartTag (isEmpty))
                    return false;

                // A self-closing root such as <a/> takes depth from 0 to 1 and back, ending the
                // scan here.
                if (isEmpty && --depth == 0)
                    return true;
            }
        }

        return false; // cut short before the root element closed
    }

    bool skipStartTag (bool& isEmpty)
    {
        ++pos;

        if (! skipName())
            return false;

        // attributeNames is emptied for each tag, so repeated names are only sought within one
        // element.
        attributeNames.clear();

        for (;;)
        {
            skipSpaces();

            if (pos == end)
                return false;

            // A '/' not followed by '>' falls through to skipName, which fails on it.
            if (*pos == '>' || startsWith ("/>"))
            {
                isEmpty = *pos == '/';
                pos += isEmpty ? 2 : 1;
                return ! hasRepeatedName (attributeNames);
            }

            const auto* nameStart = pos;

            if (! skipName())
                return false;

            attributeNames.emplace_back (nameStart, (size_t) (pos - nameStart));
            skipSpaces();

            // Each attribute needs '=' and a quoted value; a bare name as in <a b> is rejected.
            if (pos == end || *pos != '=')
                return false;

            ++pos;
            skipSpaces();

            if (pos == end || (*pos != '"' && *pos != '\''))
                return false;

            // Only the opening quote ends the value, so <a b="it's"> is read whole.
            const auto quote = *pos++;

            while (pos < end && *pos != quote)
            {
                if (*pos == '&')
                {
                    if (! skipReference())
                        return false;
                }
                else
                {
                    ++pos;
                }
            }

            if (pos == end)
                return false;

            ++pos;
        }
    }

    bool skipEndTag()
    {
        pos += 2;

        if (! skipName())
            return false;

        skipSpaces();

        if (pos == end || *pos != '>')
            return false;

        ++pos;
        return true;
    }

    // The five named references (JUCE takes them in any case) and character numbers of at most the digits JUCE reads,
    // for a character that has a UTF-8 form.
    bool skipReference()
    {
        ++pos;

        // The text is lowered before comparing, so "&AMP;" is accepted; the names listed here must
        // therefore be lowercase.
        for (const std::string_view name : { "amp;", "lt;", "gt;", "quot;", "apos;" })
        {
            if (startsWithIgnoringCase (name))
            {
                pos += name.size();
                return true;
            }
        }

        if (pos == end || *pos != '#')
            return false;

        ++pos;
        const auto isHex = pos < end && (*pos == 'x' || *pos == 'X');
        pos += isHex ? 1 : 0;
        // With these caps value stays below 16^8 or 10^12, so the sum cannot overflow
        // juce::uint64; leading zeros count towards the cap.
        const auto maxDigits = isHex ? 8 : 12;
        juce::uint64 value = 0;
        int digits = 0;

        for (; pos < end && *pos != ';'; ++pos)
        {
            const auto c = (juce::juce_wchar) (unsigned char) *pos;
            const auto digit = isHex ? juce::CharacterFunctions::getHexDigitValue (c)
                                     : (c >= '0' && c <= '9' ? c - '0' : -1);

            if (digit < 0 || ++digits > maxDigits)
                return false;

            value = value * (isHex ? 16u : 10u) + (juce::uint64) digit;
        }

        // Catches a reference cut off by the end of the text and an empty one such as "&#;" or
        // "&#x;".
        if (pos == end || digits == 0)
            return false;

        ++pos;
        // Rejects numbers with no UTF-8 form, such as "&#xD800;" or "&#x110000;".
        return value <= 0x10ffff && (value < 0xd800 || value > 0xdfff);
    }

    // Any run of one or more isNameCharacter bytes is accepted, with no separate rule for the
    // first.
    bool skipName()
    {
        const auto* start = pos;

        while (pos < end && isNameCharacter (*pos))
            ++pos;

        return pos != start;
    }

    void skipSpaces() noexcept
    {
        while (pos < end && (*pos == ' ' || *pos == '\t' || *pos == '\r' || *pos == '\n'))
            ++pos;
    }

    // The terminator is looked for after the opening, as JUCE does.
    bool skipPast (std::string_view opening, std::string_view terminator) noexcept
    {
        // Searching from opening.size() keeps "<!-->" from counting as closed: in "<!-->x-->" the
        // match is at 6 and pos moves 9 bytes.
        const std::string_view rest (pos, (size_t) (end - pos));
        const auto found = rest.find (terminator, opening.size());

        if (found == std::string_view::npos)
            return false;

        pos += found + terminator.size();
        return true;
    }

    bool startsWith (std::string_view prefix) const noexcept
    {
        // substr stops at the text's end, so a prefix longer than what is left compares unequal
        // instead of reading past end.
        return std::string_view (pos, (size_t) (end - pos)).substr (0, prefix.size()) == prefix;
    }

    bool startsWithIgnoringCase (std::string_view prefix) const noexcept
    {
        if ((size_t) (end - pos) < prefix.size())
            return false;

        for (size_t i = 0; i < prefix.size(); ++i)
        {
            const auto c = (juce::juce_wchar) (unsigned char) pos[i];

            if (juce::CharacterFunctions::toLowerCase (c) != (juce::juce_wchar) prefix[i])
                return false;
        }

        return true;
    }

    static bool isNameCharacter (char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
               || c == '_' || c == ':' || c == '.' || c == '-';
    }

    // Sorting reorders attributeNames in place, which is harmless because the list is cleared at
    // the next start tag.
    static bool hasRepeatedName (std::vector<std::string_view>& names)
    {
        std::sort (names.begin(), names.end());
        return std::adjacent_find (names.begin(), names.end()) != names.end();
    }

    const char* pos;
    const char* const end;
    std::vector<std::string_view> attributeNames;
};
} // namespace

XmlTextCheck checkXmlText (const char* text, size_t numBytes)
{
    if (text == nullptr)
        return XmlTextCheck::noElement;

    // JUCE's parser stops at the first zero byte.
    numBytes = (size_t) (std::find (text, text + numBytes, '\0') - text);

    if (! isValidUtf8 (reinterpret_cast<const unsigned char*> (text), numBytes))
        return XmlTextCheck::rejected;

    return XmlTextScanner (text, numBytes).scan();
}

// toRawUTF8 gives a zero-terminated UTF-8 form, so strlen yields the byte count the check needs.
std::unique_ptr<juce::XmlElement> parseXmlDocument (const juce::String& text)
{
    const auto* utf8 = text.toRawUTF8();

    if (checkXmlText (utf8, std::strlen (utf8)) != XmlTextCheck::wellFormed)
        return {};

    juce::XmlDocument document (text);
    auto root = document.getDocumentElement();

    // A root that JUCE returns together with a parse error is dropped as well.
    if (document.getLastParseError().isNotEmpty())
        return {};

    return root;
}

std::unique_ptr<juce::XmlElement> parseXmlDocument (const void* utf8, size_t numBytes)
{
    // No bytes: JUCE's conversion below would still read the first one.
    if (utf8 == nullptr || numBytes == 0)
        return {};

    // Copied as bytes: JUCE's UTF-8 conversion would complain about broken sequences before the check rejects them.
    const auto* start = static_cast<const char*> (utf8);
    return parseXmlDocument (juce::String (juce::CharPointer_UTF8 (start), juce::CharPointer_UTF8 (start + numBytes)));
}

std::unique_ptr<juce::XmlElement> parseXmlFileData (const void* data, size_t numBytes)
{
    if (data == nullptr)
        return {};

    const auto* bytes = static_cast<const unsigned char*> (data);
    // A mark only matches when the data holds at least as many bytes, so short data is never read
    // past its end.
    const auto startsWith = [bytes, numBytes] (std::initializer_list<unsigned char> mark)
    { return numBytes >= mark.size() && std::equal (mark.begin(), mark.end(), bytes); };

    if (startsWith ({ 0xef, 0xbb, 0xbf }))
        return parseXmlDocument (bytes + 3, numBytes - 3);

    // FE FF marks big-endian and FF FE little-endian, so the first byte alone picks the order.
    if (startsWith ({ 0xfe, 0xff }) || startsWith ({ 0xff, 0xfe }))
    {
        const auto text = utf8FromUtf16 (bytes + 2, numBytes - 2, bytes[0] == 0xfe);
        return text.has_value() ? parseXmlDocument (text->data(), text->size()) : nullptr;
    }

    // Unmarked data is taken as UTF-8; unmarked UTF-16 such as 3C 00 for "<" is cut at its zero
    // byte by checkXmlText and so gives null.
    return parseXmlDocument (data, numBytes);
}
} // namespace vantles
