#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

// Every XML document the program reads from outside (saved states, preset files, the embedded manifest, the settings
// file) is checked here before JUCE's parser sees it. That parser reads past the end of its text on a broken UTF-8
// sequence or a character number cut short, loops for ever on a processing instruction inside an element, recurses
// without limit on deep nesting and on entities that refer to themselves, and keeps parsing after an error from
// wherever it stopped. So only text in a plain, well-formed form reaches it.
namespace vantles
{
/** What the check found in a text. */
enum class XmlTextCheck
{
    noElement,  // no element starts: JUCE's parser stops at once and finds no document
    rejected,   // must not reach JUCE's parser: broken, incomplete, too deep, or in a form this check does not read
    wellFormed  // one complete root element, safe to parse
};

/** Checks UTF-8 text as JUCE's parser would read it, up to the first zero byte.

    A well-formed text is valid UTF-8; comments, processing instructions and white space before the root element (no
    document type); then elements with plain names ([A-Za-z0-9_:.-]), attributes quoted with " or ', no attribute twice
    in one element, text, comments and CDATA sections, and the references &amp; &lt; &gt; &quot; &apos; and &#...; for a
    character of Unicode; at most 64 elements deep. Whatever follows the root element is not read, as JUCE does not.
*/
XmlTextCheck checkXmlText (const char* text, size_t numBytes);

/** The root element of a document read from outside, or null unless the text is well-formed (checkXmlText) and
    JUCE's parser reads it without complaint. Nothing that does not pass ever reaches JUCE's parser. */
std::unique_ptr<juce::XmlElement> parseXmlDocument (const juce::String& text);

/** The same for UTF-8 bytes, which need no terminating zero. */
std::unique_ptr<juce::XmlElement> parseXmlDocument (const void* utf8, size_t numBytes);

/** The same for a file's bytes, as text tools write them: UTF-8 with or without a byte-order mark, or UTF-16 in the
    byte order its mark gives, which is decoded to UTF-8 first. UTF-16 without a mark, of an odd length or with a
    surrogate out of its pair gives null. */
std::unique_ptr<juce::XmlElement> parseXmlFileData (const void* data, size_t numBytes);
} // namespace vantles
