/*
 * Tests checkXmlText, which sorts raw text into no element, rejected or well-formed, and
 * parseXmlDocument, which must return null for the first two and a document for the last. Rejected
 * and well-formed texts go through the pointer-and-length overload, and rejected ones also through
 * the juce::String overload, so both entry points must agree. The last tests round-trip what
 * juce::XmlElement writes and parse every embedded resource whose name ends in _xml.
 */
#include "processor/XmlInput.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <string>

using vantles::checkXmlText;
using vantles::parseXmlDocument;
using vantles::XmlTextCheck;

namespace
{
// Passes the explicit size, so texts holding zero bytes are checked in full rather than cut at the
// first one.
XmlTextCheck check (const std::string& text)
{
    return checkXmlText (text.data(), text.size());
}

// depth nested elements opened and then closed: depth 2 gives <a><a></a></a>.
std::string nested (int depth)
{
    std::string text;

    for (auto i = 0; i < depth; ++i)
        text += "<a>";

    for (auto i = 0; i < depth; ++i)
        text += "</a>";

    return text;
}

// Turns the result into its name so failure messages read clearly; "?" covers any value outside
// the three.
const char* describe (XmlTextCheck result)
{
    switch (result)
    {
        case XmlTextCheck::noElement: return "noElement";
        case XmlTextCheck::rejected: return "rejected";
        case XmlTextCheck::wellFormed: return "wellFormed";
    }

    return "?";
}
} // namespace

TEST (XmlInput, TextsJuceMustNotParseAreRejected)
{
    struct Case
    {
        const char* name;
        std::string text;
    };

    // Each of these makes JUCE's parser read past its text, loop for ever, recurse without end, or parse on after an
    // error from a place the check would not agree on.
    const Case cases[] = {
        { "UTF-8 lead byte at the end", std::string ("<a>\xca") },
        { "four-byte lead at the end", std::string ("<abc>\xf0\x9f") },
        { "lone continuation byte", std::string ("<a>\x80</a>") },
        { "overlong slash", std::string ("<a>\xc0\xaf</a>") },
        { "encoded surrogate", std::string ("<a>\xed\xa0\x80</a>") },
        { "beyond U+10FFFF", std::string ("<a>\xf4\x90\x80\x80</a>") },
        { "processing instruction before text", "<a><?" "?>c</a>" },
        { "processing instruction in a child", "<PARAMS><PARAM id=\"drive\"><?pi x?>text</PARAM></PARAMS>" },
        { "processing instruction after the root's name", "<a <?x?> b=\"1\"/>" },
        { "character number cut at the end", "<a>&#x" },
        { "character number cut in an attribute", "<a b=\"&#x" },
        { "character number without digits", "<a>&#x;</a>" },
        { "character number with a letter", "<a>&#1a;</a>" },
        { "character number of a surrogate", "<a>&#xD800;</a>" },
        { "character number beyond Unicode", "<a>&#x110000;</a>" },
        { "too many hexadecimal digits", "<a>&#x000000041;</a>" },
        { "unknown entity", "<a>&nbsp;</a>" },
        { "ampersand alone", "<a>R&B</a>" },
        { "self-referring entity", "<!DOCTYPE a [<!ENTITY e \"&ee;\">]><a>&e;</a>" },
        { "document type", "<!DOCTYPE a><a/>" },
        { "65 levels deep", nested (65) },
        { "20000 levels deep", nested (20000) },
        { "repeated attribute", "<PARAMS><PARAM id=\"drive\" value=\"0.8\" value=\"0\"/></PARAMS>" },
        { "cut inside the root's start tag", "<PARAMS" },
        { "cut after an attribute's equals sign", "<PARAMS a=" },
        { "cut inside the root's end tag", "<PARAMS></PARAMS" },
        { "cut inside a child", "<PARAMS><PARAM id=\"drive\" val" },
        { "child not closed", "<PARAMS><PARAM id=\"drive\">" },
        { "comment not closed", "<a><!-- x </a>" },
        { "comment closed by its own opening", "<a><!--></a>" },
        { "CDATA not closed", "<a><![CDATA[ x </a>" },
        { "quote inside a tag", "<a \"x><b><b>\" c=\"1\"/>" },
        { "attribute without a value", "<a b/>" },
        { "unquoted attribute", "<a b=1/>" },
        { "space after the opening bracket", "< a/>" },
        { "name with a character JUCE may not take", "<a\xc3\xa9/>" },
        { "declaration inside", "<a><!ELEMENT a></a>" },
    };

    // Every case must be rejected by the check and yield null from both parse overloads.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_STREQ (describe (check (c.text)), "rejected");
        // Builds the juce::String from explicit begin and end pointers, so bytes after an embedded
        // zero still reach the parser.
        EXPECT_EQ (parseXmlDocument (juce::String (juce::CharPointer_UTF8 (c.text.data()), juce::CharPointer_UTF8 (c.text.data() + c.text.size()))), nullptr);
        EXPECT_EQ (parseXmlDocument (c.text.data(), c.text.size()), nullptr);
    }
}

TEST (XmlInput, TextWithoutAnElementStopsTheParserAtOnce)
{
    // Texts with no complete root element, including an unclosed comment and instruction, and a
    // lone XML header.
    for (const std::string text : { "", "   ", "1", "0.75", "not a settings file", "<!-- never closed", "<?pi never closed",
                                    "<?xml version=\"1.0\"?>", "PROP\x02" })
    {
        SCOPED_TRACE (text);
        EXPECT_STREQ (describe (check (text)), "noElement");
        EXPECT_EQ (parseXmlDocument (text.data(), text.size()), nullptr);
    }
}

TEST (XmlInput, PlainDocumentsParse)
{
    struct Case
    {
        const char* name;
        std::string text;
        const char* rootName;
    };

    // Each case must be well-formed and parse to a document whose root tag matches rootName.
    const Case cases[] = {
        { "empty element", "<a/>", "a" },
        { "header, comments and instructions before the root",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- c --><?pi x?>\n<a></a>", "a" },
        { "attributes in both quotes, spaces around equals", "<a b = \"1\" c='2'\td=\"&lt;&amp;&gt;&quot;&apos;\"/>", "a" },
        { "references in any case", "<a b=\"&AMP;&Lt;\">&#65;&#x42;&#X43;&#x10FFFF;&#0;</a>", "a" },
        { "text, comments and CDATA", "<a>x<!-- <b> &bogus; <?pi?> -->y<![CDATA[ <c> & ]]>z</a>", "a" },
        { "64 levels deep", nested (64), "a" },
        { "UTF-8 text and attribute values", "<a b=\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb9\">\xe2\x9c\x95</a>", "a" },
        { "names JUCE writes", "<PARAMS><PARAM id=\"osc1Wave\" value=\"0.0\"/><UISTATE presetDirty=\"0\"/></PARAMS>", "PARAMS" },
        { "what follows the root is not read", "<a/><b><?" "?>&", "a" },
        { "end tag with space", "<a></a >", "a" },
        { "ends at the first zero byte", std::string ("<a/>\0\xca", 6), "a" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_STREQ (describe (check (c.text)), "wellFormed");
        const auto document = parseXmlDocument (c.text.data(), c.text.size());
        ASSERT_NE (document, nullptr);
        EXPECT_EQ (document->getTagName(), c.rootName);
    }

    // References are matched in any case: &AMP; and &Lt; decode to "&<", and the numeric ones to
    // "AB".
    const auto references = parseXmlDocument (juce::String ("<a b=\"&AMP;&Lt;\">&#65;&#x42;</a>"));
    EXPECT_EQ (references->getStringAttribute ("b"), "&<");
    EXPECT_EQ (references->getAllSubText(), "AB");
}

TEST (XmlInput, EverythingJuceWritesReadsBack)
{
    // Every character JUCE may write (escaped or not) in names of values, attribute values and text.
    juce::String awkward;

    // Appends every character from 1 up to 0x2FF, which covers the ones JUCE escapes when writing.
    for (juce::juce_wchar c = 1; c < 0x300; ++c)
        awkward += juce::String::charToString (c);

    awkward += juce::String (juce::CharPointer_UTF8 ("\xe2\x9c\x95\xf0\x9f\x8e\xb9\xef\xbf\xbd"));

    juce::XmlElement root ("PARAMS");
    auto* child = root.createNewChildElement ("UISTATE");
    child->setAttribute ("presetName", awkward);
    child->setAttribute ("presetSource", "user:/tmp/a \"b\" <c> & 'd'.xml");
    root.createNewChildElement ("NOTE")->addTextElement (awkward.removeCharacters ("\r")); // JUCE reads a lone CR as LF

    // Runs in both the default multi-line format and the single-line format.
    for (const auto& format : { juce::XmlElement::TextFormat(), juce::XmlElement::TextFormat().singleLine() })
    {
        const auto text = root.toString (format);
        const auto document = parseXmlDocument (text);
        ASSERT_NE (document, nullptr);
        EXPECT_EQ (document->getChildByName ("UISTATE")->getStringAttribute ("presetName"), awkward);
        EXPECT_EQ (document->getChildByName ("UISTATE")->getStringAttribute ("presetSource"), "user:/tmp/a \"b\" <c> & 'd'.xml");
        // false means attribute order must match as well.
        EXPECT_TRUE (document->isEquivalentTo (&root, false));
    }
}

TEST (XmlInput, EmbeddedDocumentsAreWellFormed)
{
    auto documents = 0;

    // Walks every embedded resource and parses only those whose names end in _xml.
    for (auto i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const juce::String name (BinaryData::namedResourceList[i]);

        if (! name.endsWith ("_xml"))
            continue;

        SCOPED_TRACE (name);
        int size = 0;
        // getNamedResource fills size; the data is parsed with exactly that length.
        const auto* data = BinaryData::getNamedResource (name.toRawUTF8(), size);
        EXPECT_NE (parseXmlDocument (data, (size_t) size), nullptr);
        ++documents;
    }

    EXPECT_EQ (documents, 65); // the factory presets and the manifest
}
