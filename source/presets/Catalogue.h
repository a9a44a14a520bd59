#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <utility>
#include <vector>

namespace vantles::presets
{
/** One factory preset as the embedded manifest describes it. */
struct PresetEntry
{
    juce::String xml; // file name of the preset document, also the preset's identifier
    juce::String displayName;
    bool flagship = false;
    juce::String description;
    std::vector<std::pair<juce::String, juce::String>> signature; // (label, value) pairs
    juce::String previewSrc;
    bool available = false; // the preset document is embedded and not empty
};

/** A manifest category with its entries in document order. */
struct Category
{
    juce::String id;
    juce::String name;
    int displayCount = 0; // as written in the manifest; counts shown come from entries
    std::vector<PresetEntry> entries;
};

/** The factory presets by category, read once from the embedded manifest and never changed after. */
struct Catalogue
{
    /** Reads the embedded manifest; problems are logged and whatever could be read is kept. */
    static Catalogue load();

    /** Reads a manifest document from its UTF-8 bytes, as load does with the embedded one. */
    static Catalogue fromManifestData (const void* data, int size);

    /** Every entry, category by category, in document order. */
    std::vector<const PresetEntry*> allEntries() const;

    /** The number of entries over all categories. */
    int totalCount() const;

    /** Appends the categories of a manifest's root element. */
    void parseManifest (const juce::XmlElement& root);

    std::vector<Category> categories;
};

/** The embedded resource name of a file: its dots become underscores ("murk.xml" is "murk_xml"). */
juce::String resourceNameFor (const juce::String& fileName);

/** True when the file is embedded with at least one byte. */
bool hasEmbeddedResource (const juce::String& fileName);

/** The embedded preset document of a file; null when it is not embedded, empty or not well-formed. */
std::unique_ptr<juce::XmlElement> factoryPresetDocument (const juce::String& fileName);

/** Reads a "category" element and its "preset" children. */
Category parseCategory (const juce::XmlElement& element);

/** Reads a "preset" element. */
PresetEntry parseEntry (const juce::XmlElement& element);

/** Appends the "pair" children of a "signature" element to the entry and checks their number. */
void parseSignature (const juce::XmlElement& element, PresetEntry& entry);
} // namespace vantles::presets
