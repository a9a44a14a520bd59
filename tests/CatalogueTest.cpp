/*
 * Tests the preset catalogue parsed from an embedded XML manifest: the shipped manifest's
 * categories and entries, and the exact lines logged for each kind of malformed input. It also
 * covers signature pair counts, first-child-only rules, boolean flagship text, resource-name
 * mapping, input screened before XML parsing, and strict integer reading. A CapturedLog installs
 * itself as JUCE's current logger for its lifetime, so each case can compare the full list of
 * logged lines.
 */
#include "presets/Catalogue.h"

#include <gtest/gtest.h>

#include <set>

using namespace vantles::presets;

namespace
{
// Collects what the catalogue writes to JUCE's logger while it lives.
struct CapturedLog : juce::Logger
{
    // The logger must outlive the parse it observes; the destructor unsets it so no dangling
    // logger stays installed.
    CapturedLog() { juce::Logger::setCurrentLogger (this); }
    ~CapturedLog() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String& message) override { lines.add (message); }

    juce::StringArray lines;
};

juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}

// The message format for an entry whose xml resource cannot be found; the entry is kept but marked
// unavailable.
juce::String unavailableLine (const juce::String& xml, const juce::String& displayName)
{
    return "preset manifest: referenced xml '" + xml + "' not available " + utf8 ("\xe2\x80\x94") + " entry '"
           + displayName + "' marked unavailable";
}

// Only 0 or 6 pairs are accepted without a message; any other count produces this line.
juce::String signatureLine (const juce::String& displayName, int pairs)
{
    return "preset manifest: '" + displayName + "' has " + juce::String (pairs) + " signature pairs (expected 0 or 6)";
}

// sizeInBytes counts the trailing null terminator, so one is subtracted to pass only the text.
Catalogue parse (const juce::String& text)
{
    const auto bytes = text.toUTF8();
    return Catalogue::fromManifestData (bytes.getAddress(), (int) bytes.sizeInBytes() - 1);
}

// pairs(2) yields two pair elements, L0=v0 and L1=v1; the signature test checks the parsed pairs
// against this pattern.
juce::String pairs (int count)
{
    juce::String xml;

    for (int i = 0; i < count; ++i)
        xml << "<pair label=\"L" << i << "\" value=\"v" << i << "\"/>";

    return xml;
}

// "manifest.xml" is always embedded, so entries pointing at it are available.
juce::String manifestWith (const juce::String& presets)
{
    // Wraps the given presets in a single category "c" named "C", inside a version-1 root.
    return "<presetManifest version=\"1\"><category id=\"c\" name=\"C\">" + presets + "</category></presetManifest>";
}
} // namespace

// The shipped manifest must hold 11 categories totalling 64 entries in the listed file order.
// Display names come from the file name with ".xml" dropped and underscores turned into blanks,
// e.g. "whistle_test.xml" gives "whistle test"; "init_saw.xml" is the one exception and shows as
// "init".
TEST (Catalogue, ShippedManifest)
{
    struct CategoryRow { const char* id; const char* name; int count; };
    const CategoryRow categoryRows[] = {
        { "init", "INIT", 4 },
        { "bass-reese", "BASS \xc2\xb7 REESE", 8 },
        { "bass-sub", "BASS \xc2\xb7 SUB & DEEP", 5 },
        { "bass-pd", "BASS \xc2\xb7 PD CHARACTER", 7 },
        { "bass-aggressive", "BASS \xc2\xb7 AGGRESSIVE", 5 },
        { "leads", "LEADS", 11 },
        { "keys", "KEYS", 3 },
        { "drones", "DRONES", 6 },
        { "percussion", "PERCUSSION", 3 },
        { "fx", "FX", 8 },
        { "experimental", "EXPERIMENTAL", 4 },
    };
    const char* files[] = {
        "init_saw.xml", "init_pd.xml", "init_reese.xml", "init_sub.xml",
        "murk.xml", "vantle_vision.xml", "hollow_point.xml", "squelchwork.xml", "diode_dread.xml", "foldback.xml",
        "ghost_in_the_patch.xml", "iron_bell.xml",
        "foundation.xml", "wood_sub.xml", "knock.xml", "lung.xml", "slide.xml",
        "bone_china.xml", "sinepulse_stab.xml", "ironwood.xml", "throb.xml", "hollow_pwm.xml", "vowel.xml", "phase_pit.xml",
        "snarl.xml", "mover.xml", "wob.xml", "speaker.xml", "concrete.xml",
        "acid.xml", "crier.xml", "sync_lead.xml", "whistle.xml", "square_buzz.xml", "vibrato.xml", "folded_horn.xml",
        "pressure.xml", "ribbon.xml", "reedy.xml", "filter_cry.xml",
        "fm_ghost.xml", "clav.xml", "tine.xml",
        "tide.xml", "cathedral.xml", "bed.xml", "beat_pattern.xml", "wind.xml", "choir.xml",
        "kick.xml", "snare_body.xml", "hat.xml",
        "lift.xml", "drop.xml", "modem.xml", "sweep.xml", "bell.xml", "static.xml", "air.xml", "sonar.xml",
        "whistle_test.xml", "broken_radio.xml", "cassette.xml", "resonant_wire.xml",
    };
    const std::set<juce::String> flagships { "murk.xml", "vantle_vision.xml", "bone_china.xml", "snarl.xml", "acid.xml", "tide.xml" };
    const std::map<juce::String, int> signatureCounts {
        { "murk.xml", 4 }, { "vantle_vision.xml", 3 }, { "hollow_point.xml", 3 }, { "squelchwork.xml", 3 },
        { "diode_dread.xml", 2 }, { "foldback.xml", 2 }, { "ghost_in_the_patch.xml", 3 }, { "iron_bell.xml", 2 },
        { "slide.xml", 2 }, { "throb.xml", 2 }, { "hollow_pwm.xml", 2 }, { "phase_pit.xml", 1 }, { "snarl.xml", 2 },
        { "wob.xml", 2 }, { "concrete.xml", 2 }, { "acid.xml", 3 }, { "filter_cry.xml", 2 },
    };

    CapturedLog log;
    const auto catalogue = Catalogue::load();

    ASSERT_EQ (catalogue.categories.size(), std::size (categoryRows));

    for (size_t i = 0; i < std::size (categoryRows); ++i)
    {
        SCOPED_TRACE (categoryRows[i].id);
        const auto& category = catalogue.categories[i];
        EXPECT_EQ (category.id, categoryRows[i].id);
        EXPECT_EQ (category.name, utf8 (categoryRows[i].name));
        EXPECT_EQ (category.displayCount, categoryRows[i].count);
        EXPECT_EQ ((int) category.entries.size(), categoryRows[i].count);
    }

    const auto entries = catalogue.allEntries();
    ASSERT_EQ (catalogue.totalCount(), 64);
    ASSERT_EQ (entries.size(), std::size (files));

    // The only lines are the signature counts of the 17 signed presets.
    juce::StringArray expectedLines;

    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& entry = *entries[i];
        SCOPED_TRACE (files[i]);
        EXPECT_EQ (entry.xml, files[i]);
        EXPECT_EQ (entry.displayName, entry.xml == "init_saw.xml" ? "init" : entry.xml.dropLastCharacters (4).replace ("_", " "));
        EXPECT_EQ (entry.flagship, flagships.count (entry.xml) == 1);
        EXPECT_TRUE (entry.description.isNotEmpty());
        EXPECT_TRUE (entry.previewSrc.isEmpty());
        EXPECT_TRUE (entry.available);

        const auto signed_ = signatureCounts.find (entry.xml);
        EXPECT_EQ ((int) entry.signature.size(), signed_ == signatureCounts.end() ? 0 : signed_->second);

        // Signature labels must be upper case and at most 8 characters; values must be non-empty.
        for (const auto& [label, value] : entry.signature)
        {
            EXPECT_TRUE (label.isNotEmpty() && label == label.toUpperCase() && label.length() <= 8) << label;
            EXPECT_TRUE (value.isNotEmpty());
        }

        // None of the 17 signed presets has 6 pairs (they have 1 to 4), so each logs exactly one
        // count line and nothing else is logged.
        if (! entry.signature.empty())
            expectedLines.add (signatureLine (entry.displayName, (int) entry.signature.size()));

    }

    EXPECT_EQ (log.lines, expectedLines);
    EXPECT_EQ (log.lines.size(), 17);
}

TEST (Catalogue, ManifestProblemsAreLogged)
{
    struct Case
    {
        const char* label;
        const char* manifest;
        std::vector<juce::String> lines;
        int categories;
        int entries;
    };

    // Problems are logged but parsing carries on where it can. Categories lacking an id or name
    // are still kept (2 categories, 0 entries), and an entry missing its xml is kept but logged
    // twice. Only dots are mapped to underscores, so "manifest-xml" names no embedded resource.
    // Element names are case-sensitive and wrongly cased ones are skipped silently. The root's
    // version, comments, text and unknown children are ignored.
    const Case cases[] = {
        { "not well-formed", "<presetManifest version=\"1\"><category id=\"c\">", { "preset manifest: failed to parse embedded manifest_xml" }, 0, 0 },
        { "other root", "<presets><category id=\"c\" name=\"C\"/></presets>",
          { "preset manifest: root element is 'presets', expected 'presetManifest'" }, 0, 0 },
        { "category without id or name", "<presetManifest><category/><category id=\"x\"/></presetManifest>",
          { "preset manifest: category missing id", "preset manifest: category '' missing name",
            "preset manifest: category 'x' missing name" }, 2, 0 },
        { "entry without xml", "<presetManifest><category id=\"c\" name=\"C\"><preset displayName=\"lost\"/></category></presetManifest>",
          { "preset manifest: entry 'lost' missing xml attribute", unavailableLine ("", "lost") }, 1, 1 },
        { "entry without display name", "<presetManifest><category id=\"c\" name=\"C\"><preset xml=\"manifest.xml\"/></category></presetManifest>",
          { "preset manifest: entry with xml='manifest.xml' missing displayName attribute" }, 1, 1 },
        { "missing resource", "<presetManifest><category id=\"c\" name=\"C\"><preset xml=\"nowhere.xml\" displayName=\"n\"/></category></presetManifest>",
          { unavailableLine ("nowhere.xml", "n") }, 1, 1 },
        { "dots only change", "<presetManifest><category id=\"c\" name=\"C\"><preset xml=\"manifest-xml\" displayName=\"m\"/></category></presetManifest>",
          { unavailableLine ("manifest-xml", "m") }, 1, 1 },
        { "all problems of one entry, in order", "<presetManifest><category id=\"c\" name=\"C\"><preset><signature><pair/></signature></preset></category></presetManifest>",
          { "preset manifest: entry '' missing xml attribute", "preset manifest: entry with xml='' missing displayName attribute",
            signatureLine ("", 1), unavailableLine ("", "") }, 1, 1 },
        { "names are case-sensitive: root", "<PresetManifest><category id=\"c\" name=\"C\"/></PresetManifest>",
          { "preset manifest: root element is 'PresetManifest', expected 'presetManifest'" }, 0, 0 },
        { "names are case-sensitive: children", "<presetManifest><Category id=\"x\" name=\"X\"/><category id=\"c\" name=\"C\">"
                                               "<PRESET xml=\"manifest.xml\" displayName=\"p\"/><preset xml=\"manifest.xml\" displayName=\"m\">"
                                               "<Signature><pair label=\"A\" value=\"1\"/></Signature></preset></category></presetManifest>", {}, 1, 1 },
        { "other version, other children", "<presetManifest version=\"7\"><!-- note -->text<group/><category id=\"c\" name=\"C\"><entry/>"
                                           "<preset xml=\"manifest.xml\" displayName=\"m\"/></category></presetManifest>", {}, 1, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        CapturedLog log;
        const auto catalogue = parse (c.manifest);
        EXPECT_EQ (log.lines, juce::StringArray (c.lines.data(), (int) c.lines.size()));
        EXPECT_EQ ((int) catalogue.categories.size(), c.categories);
        EXPECT_EQ (catalogue.totalCount(), c.entries);
    }

    CapturedLog log;
    // Null data with a size of 0 is reported as a manifest that is not embedded, rather than as a
    // parse failure.
    const auto missing = Catalogue::fromManifestData (nullptr, 0);
    EXPECT_TRUE (missing.categories.empty());
    EXPECT_EQ (log.lines, juce::StringArray ("preset manifest: manifest_xml not embedded in BinaryData"));
}

TEST (Catalogue, SignatureCount)
{
    struct Case { const char* signature; int pairs; bool logged; };
    // No signature element and an empty one both give 0 pairs silently. 6 is silent too, while 7
    // and 3 are logged, yet every parsed pair is still kept.
    const Case cases[] = { { "", 0, false }, { "<signature/>", 0, false }, { "<signature>PAIRS</signature>", 6, false },
                           { "<signature>PAIRS</signature>", 7, true }, { "<signature>PAIRS</signature>", 3, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pairs);
        CapturedLog log;
        const auto signature = juce::String (c.signature).replace ("PAIRS", pairs (c.pairs));
        const auto catalogue = parse (manifestWith ("<preset xml=\"manifest.xml\" displayName=\"m\">" + signature + "</preset>"));
        const auto& entry = catalogue.categories.at (0).entries.at (0);

        ASSERT_EQ ((int) entry.signature.size(), c.pairs);

        for (int i = 0; i < c.pairs; ++i)
            EXPECT_EQ (entry.signature[(size_t) i], std::make_pair ("L" + juce::String (i), "v" + juce::String (i)));

        EXPECT_EQ (log.lines, c.logged ? juce::StringArray (signatureLine ("m", c.pairs)) : juce::StringArray());
    }
}

TEST (Catalogue, FirstChildOfEachNameCounts)
{
    CapturedLog log;
    // Only the first description, signature and preview child counts. The description keeps the
    // text of nested elements and is trimmed, so it reads "first bold words". displayCount is
    // taken from the attribute, 9 here, even though the category holds one entry, and &amp; is
    // decoded in the name.
    const auto catalogue = parse (
        "<presetManifest><category id=\"c\" name=\"A &amp; B\" displayCount=\"9\">"
        "<preset xml=\"manifest.xml\" displayName=\"m\">"
        "<description>\n  first <b>bold</b> words  \n</description><description>second</description>"
        "<signature><pair label=\"CUTOFF\" value=\"420 Hz\"/></signature><signature>" + pairs (2) + "</signature>"
        "<preview src=\"one.png\"/><preview src=\"two.png\"/>"
        "</preset></category></presetManifest>");

    const auto& category = catalogue.categories.at (0);
    EXPECT_EQ (category.name, "A & B");
    EXPECT_EQ (category.displayCount, 9);
    EXPECT_EQ (catalogue.totalCount(), 1);

    const auto& entry = category.entries.at (0);
    EXPECT_TRUE (entry.available);
    EXPECT_EQ (entry.description, "first bold words");
    ASSERT_EQ (entry.signature.size(), 1u);
    EXPECT_EQ (entry.signature[0], std::make_pair (juce::String ("CUTOFF"), juce::String ("420 Hz")));
    EXPECT_EQ (entry.previewSrc, "one.png");
    EXPECT_EQ (log.lines, juce::StringArray (signatureLine ("m", 1)));
}

TEST (Catalogue, FlagshipIsBooleanText)
{
    struct Case { const char* value; bool flagship; };
    // The cases accept text that, after leading blanks, starts with 1, t or y in either case.
    // "false", "0", "no", empty text and a missing attribute are all false. parseEntry is called
    // directly on a bare preset element.
    const Case cases[] = { { "true", true }, { "TRUE", true }, { "yes", true }, { "1", true }, { "  true", true },
                           { "Y", true },    { "false", false }, { "0", false }, { "no", false }, { "", false },
                           { nullptr, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value == nullptr ? "missing" : c.value);
        juce::XmlElement preset ("preset");
        preset.setAttribute ("xml", "manifest.xml");
        preset.setAttribute ("displayName", "m");

        if (c.value != nullptr)
            preset.setAttribute ("flagship", c.value);

        EXPECT_EQ (parseEntry (preset).flagship, c.flagship);
    }
}

TEST (Catalogue, ResourceNames)
{
    // Dots become underscores while hyphens are kept, e.g. "my-preset.v2.xml" maps to
    // "my-preset_v2_xml". An empty name never matches a resource.
    EXPECT_EQ (resourceNameFor ("murk.xml"), "murk_xml");
    EXPECT_EQ (resourceNameFor ("my-preset.v2.xml"), "my-preset_v2_xml");
    EXPECT_TRUE (hasEmbeddedResource ("manifest.xml"));
    EXPECT_FALSE (hasEmbeddedResource ("nowhere.xml"));
    EXPECT_FALSE (hasEmbeddedResource (""));
}

TEST (Catalogue, EmptyCatalogue)
{
    const Catalogue catalogue;
    EXPECT_TRUE (catalogue.allEntries().empty());
    EXPECT_EQ (catalogue.totalCount(), 0);
}

TEST (Catalogue, ManifestJucesParserMustNotSeeIsNotParsed)
{
    const std::string category = "<category id=\"c\" name=\"C\"><preset xml=\"manifest.xml\" displayName=\"m\"/></category>";
    // Each manifest opens with a valid category before its flaw: a trailing stray byte, a
    // processing instruction, an unfinished character reference, a self-referencing entity, a
    // duplicate attribute, or an unclosed root tag. Every one must give zero categories and the
    // single parse-failure line, so no partial result survives.
    const std::string cases[] = {
        "<presetManifest>" + category + "\xca",
        "<presetManifest>" + category + "<?" "?>c</presetManifest>",
        "<presetManifest>" + category + "&#x",
        "<!DOCTYPE presetManifest [<!ENTITY e \"&ee;\">]><presetManifest>&e;" + category + "</presetManifest>",
        "<presetManifest>" + category + "<category id=\"c\" id=\"d\"/></presetManifest>",
        "<presetManifest version=\"1\"",
    };

    for (const auto& manifest : cases)
    {
        SCOPED_TRACE (manifest);
        CapturedLog log;
        const auto catalogue = Catalogue::fromManifestData (manifest.data(), (int) manifest.size());
        EXPECT_TRUE (catalogue.categories.empty());
        EXPECT_EQ (log.lines, juce::StringArray ("preset manifest: failed to parse embedded manifest_xml"));
    }
}

TEST (Catalogue, DisplayCountIsReadStrictly)
{
    struct Case
    {
        const char* text;
        int expected;
    };

    // Surrounding blanks are allowed and INT_MIN is read exactly. Non-numeric text, empty text and
    // 99999999999, which does not fit in an int, all give 0 instead of a partial or wrapped value.
    const Case cases[] = { { "7", 7 }, { " 12 ", 12 }, { "abc", 0 }, { "", 0 }, { "-2147483648", -2147483647 - 1 }, { "99999999999", 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        CapturedLog log;
        const auto catalogue = parse (juce::String ("<presetManifest><category id=\"c\" name=\"C\" displayCount=\"") + c.text
                                      + "\"/></presetManifest>");
        ASSERT_EQ (catalogue.categories.size(), 1u);
        EXPECT_EQ (catalogue.categories[0].displayCount, c.expected);
    }
}
