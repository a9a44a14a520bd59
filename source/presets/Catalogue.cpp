/*
 * Builds the factory preset catalogue from an XML manifest embedded as a binary resource. load
 * fetches the "manifest_xml" resource and hands its bytes to fromManifestData, which parses them
 * and calls parseManifest. parseManifest walks the "category" elements into parseCategory, and
 * parseCategory walks each "preset" into parseEntry, which in turn reads the signature. Problems
 * are logged rather than thrown, so whatever could be read is kept. An entry is marked available
 * only when the preset file it names is embedded with at least one byte.
 */
#include "presets/Catalogue.h"

#include "processor/NumberText.h"
#include "processor/XmlInput.h"

#include <BinaryData.h>

namespace vantles::presets
{
namespace
{
// A signature should have either no pairs or exactly this many; any other count is only logged,
// and the pairs are still kept.
constexpr int fullSignaturePairs = 6;

void logProblem (const juce::String& message)
{
    juce::Logger::writeToLog ("preset manifest: " + message);
}

// JUCE's own tag-name lookups ignore case; the manifest's element names are case-sensitive.
bool isNamed (const juce::XmlElement& element, const char* name)
{
    return element.getTagName() == name;
}

// Only direct children are searched, and matches are returned in document order.
std::vector<const juce::XmlElement*> childrenNamed (const juce::XmlElement& parent, const char* name)
{
    std::vector<const juce::XmlElement*> children;

    for (const auto* child : parent.getChildIterator())
        if (isNamed (*child, name))
            children.push_back (child);

    return children;
}

// Later children with the same name are ignored; returns null when none matches.
const juce::XmlElement* firstChildNamed (const juce::XmlElement& parent, const char* name)
{
    for (const auto* child : parent.getChildIterator())
        if (isNamed (*child, name))
            return child;

    return nullptr;
}
} // namespace

Catalogue Catalogue::load()
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource ("manifest_xml", size);
    return fromManifestData (data, size);
}

Catalogue Catalogue::fromManifestData (const void* data, int size)
{
    Catalogue catalogue;

    // A missing resource yields a catalogue with no categories instead of failing.
    if (data == nullptr || size <= 0)
    {
        logProblem ("manifest_xml not embedded in BinaryData");
        return catalogue;
    }

    const auto root = parseXmlDocument (data, (size_t) size);

    // A null document from the parser counts as a parse failure and again leaves the catalogue
    // empty.
    if (root == nullptr)
    {
        logProblem ("failed to parse embedded manifest_xml");
        return catalogue;
    }

    catalogue.parseManifest (*root);
    return catalogue;
}

std::vector<const PresetEntry*> Catalogue::allEntries() const
{
    std::vector<const PresetEntry*> entries;
    // The pointers point into each category's entries vector, so they are valid only while
    // categories and their entries are left unchanged.
    entries.reserve ((size_t) totalCount());

    for (const auto& category : categories)
        for (const auto& entry : category.entries)
            entries.push_back (&entry);

    return entries;
}

int Catalogue::totalCount() const
{
    int total = 0;

    for (const auto& category : categories)
        total += (int) category.entries.size();

    return total;
}

void Catalogue::parseManifest (const juce::XmlElement& root)
{
    // With a wrong root nothing is appended, so an unrelated XML document never yields categories.
    if (! isNamed (root, "presetManifest"))
    {
        logProblem ("root element is '" + root.getTagName() + "', expected 'presetManifest'");
        return;
    }

    for (const auto* category : childrenNamed (root, "category"))
        categories.push_back (parseCategory (*category));
}

juce::String resourceNameFor (const juce::String& fileName)
{
    // Every dot is replaced, so "a.b.xml" becomes "a_b_xml".
    return fileName.replaceCharacter ('.', '_');
}

bool hasEmbeddedResource (const juce::String& fileName)
{
    // A preset missing its xml attribute is therefore reported as unavailable without a lookup.
    if (fileName.isEmpty())
        return false;

    int size = 0;
    return BinaryData::getNamedResource (resourceNameFor (fileName).toRawUTF8(), size) != nullptr && size > 0;
}

std::unique_ptr<juce::XmlElement> factoryPresetDocument (const juce::String& fileName)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (resourceNameFor (fileName).toRawUTF8(), size);

    if (data == nullptr || size <= 0)
        return nullptr;

    return parseXmlDocument (data, (size_t) size);
}

Category parseCategory (const juce::XmlElement& element)
{
    Category category;
    category.id = element.getStringAttribute ("id");
    category.name = element.getStringAttribute ("name");
    // A missing or non-integer displayCount reads as 0; for example "12" gives 12 and "abc" gives
    // 0.
    category.displayCount = readInteger (element.getStringAttribute ("displayCount")).value_or (0);

    // A category without an id or name is still kept, with the empty string in that field.
    if (category.id.isEmpty())
        logProblem ("category missing id");

    if (category.name.isEmpty())
        logProblem ("category '" + category.id + "' missing name");

    for (const auto* preset : childrenNamed (element, "preset"))
        category.entries.push_back (parseEntry (*preset));

    return category;
}

PresetEntry parseEntry (const juce::XmlElement& element)
{
    PresetEntry entry;
    entry.xml = element.getStringAttribute ("xml");
    entry.displayName = element.getStringAttribute ("displayName");
    entry.flagship = element.getBoolAttribute ("flagship", false);

    if (entry.xml.isEmpty())
        logProblem ("entry '" + entry.displayName + "' missing xml attribute");

    if (entry.displayName.isEmpty())
        logProblem ("entry with xml='" + entry.xml + "' missing displayName attribute");

    // Text from nested elements is joined before the surrounding white space is trimmed.
    if (const auto* description = firstChildNamed (element, "description"))
        entry.description = description->getAllSubText().trim();

    if (const auto* signature = firstChildNamed (element, "signature"))
        parseSignature (*signature, entry);

    if (const auto* preview = firstChildNamed (element, "preview"))
        entry.previewSrc = preview->getStringAttribute ("src");

    // Availability depends on the embedded resources, not on anything the manifest claims.
    entry.available = hasEmbeddedResource (entry.xml);

    if (! entry.available)
        logProblem ("referenced xml '" + entry.xml + "' not available " + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x94"))
                    + " entry '" + entry.displayName + "' marked unavailable");

    return entry;
}

void parseSignature (const juce::XmlElement& element, PresetEntry& entry)
{
    // A pair missing its label or value still gets appended, with that field empty.
    for (const auto* pair : childrenNamed (element, "pair"))
        entry.signature.emplace_back (pair->getStringAttribute ("label"), pair->getStringAttribute ("value"));

    const auto count = (int) entry.signature.size();

    // For example, four pairs log "has 4 signature pairs (expected 0 or 6)".
    if (count > 0 && count != fullSignaturePairs)
        logProblem ("'" + entry.displayName + "' has " + juce::String (count) + " signature pairs (expected 0 or "
                    + juce::String (fullSignaturePairs) + ")");
}
} // namespace vantles::presets
