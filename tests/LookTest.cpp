/*
 * Checks the ten text styles of the font table against a copy of the design written out in the
 * test. It also checks the typefaces built from embedded font bytes and the binary resource
 * lookup. The look-and-feel tests check which style each widget's font takes. The last test
 * renders a lone cross button label off screen and inspects pixel alpha for centring, size and
 * crisp strokes. Each check compares a font's typeface by pointer against the cached typeface for
 * the style's cut, so typefaces must be created once and shared.
 */
#include "ui/Fonts.h"
#include "ui/VantlesLookAndFeel.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

using namespace vantles::ui;

namespace
{
// The ten text styles as designed, written out here rather than taken from the table under test.
struct DesignedStyle
{
    // Index of the embedded typeface the style uses; fonts::typeface (cut) must return the same
    // object the style's font carries.
    int cut;
    const char* fallbackFamily;
    const char* fallbackStyle;
    float height;
    float tracking;
    bool upperCase;
};

// Indexed by style number 0 to 9. Entries 6 and 8 hold identical values, which the test below uses
// to prove they are still separate records.
const DesignedStyle designedStyles[10] = {
    { 2, "Inter", "Semi Bold", 12.0f, 0.96f, false },        { 5, "Inter", "Bold", 20.0f, 0.0f, false },
    { 2, "Inter", "Medium", 13.0f, 0.5f, true },             { 0, "Inter", "Regular", 14.0f, 0.0f, false },
    { 0, "Inter", "Regular", 11.0f, 0.0f, false },           { 4, "JetBrains Mono", "Regular", 11.0f, 0.0f, false },
    { 5, "JetBrains Mono", "Medium", 10.0f, 1.2f, true },    { 5, "JetBrains Mono", "Medium", 9.0f, 1.08f, true },
    { 5, "JetBrains Mono", "Medium", 10.0f, 1.2f, true },    { 5, "Inter", "Bold", 28.0f, 0.0f, false },
};

// Height is passed separately because callers such as the text button test expect a font scaled
// away from the style's designed height while keeping its cut and kerning.
void expectStyleFont (const juce::Font& font, fonts::Style style, float height)
{
    const auto& designed = designedStyles[style];
    // Pointer identity, not name equality: the font must share the cached typeface rather than a
    // copy built from the same bytes.
    EXPECT_EQ (font.getTypefacePtr().get(), fonts::typeface (designed.cut).get());
    EXPECT_FLOAT_EQ (font.getHeight(), height);
    // Kerning is always the designed ratio, tracking over designed height, even when the height
    // checked differs. Style 0 gives 0.96 / 12 = 0.08, and style 6 gives 1.2 / 10 = 0.12 whether
    // drawn at 10 or 8.
    EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), designed.tracking / designed.height);
}
} // namespace

TEST (LookFonts, StylesHaveTheirDesignedValues)
{
    for (int style = 0; style < 10; ++style)
    {
        SCOPED_TRACE (style);
        const auto& designed = designedStyles[style];
        const auto& s = fonts::spec (style);
        EXPECT_EQ (s.typefaceIndex, designed.cut);
        EXPECT_STREQ (s.fallbackFamily, designed.fallbackFamily);
        EXPECT_STREQ (s.fallbackStyle, designed.fallbackStyle);
        // Exact equality, not FLOAT_EQ, since the table should hold the designed literals
        // unchanged.
        EXPECT_EQ (s.height, designed.height);
        EXPECT_EQ (s.tracking, designed.tracking);
        EXPECT_EQ (s.upperCase, designed.upperCase);
        expectStyleFont (fonts::makeFont (s), style, designed.height);
    }

    // Style 8 is a record of its own with style 6's values.
    EXPECT_NE (&fonts::spec (8), &fonts::spec (6));
}

// Negative, just-past-the-end and far-out indexes all return style 3's own record, checked by
// address, and so carry its values.
TEST (LookFonts, OutOfRangeStyleIsStyleThree)
{
    for (int style : { -1, 10, 1000 })
    {
        SCOPED_TRACE (style);
        const auto& s = fonts::spec (style);
        EXPECT_EQ (&s, &fonts::spec (3));
        EXPECT_EQ (s.typefaceIndex, 0);
        EXPECT_FLOAT_EQ (s.height, 14.0f);
        EXPECT_FLOAT_EQ (s.tracking, 0.0f);
        EXPECT_FALSE (s.upperCase);
    }
}

TEST (LookFonts, StyledTextUpperCasesOnlyUpperCaseStyles)
{
    struct Case { int style; const char* in; const char* out; };
    // Styles 2 and 6 are upper case and change the text. Style 3 and the out-of-range styles -1
    // and 10, which resolve to style 3, leave it exactly as given.
    const Case cases[] = { { 2, "Load preset", "LOAD PRESET" }, { 6, "cutoff", "CUTOFF" }, { 3, "Load preset", "Load preset" },
                           { -1, "Load preset", "Load preset" }, { 10, "mixed Case", "mixed Case" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.style);
        EXPECT_EQ (fonts::styledText (c.style, c.in), juce::String (c.out));
    }
}

TEST (LookFonts, UpperCaseStyleMeasuresTheUpperCasedText)
{
    // Style 6 measures the upper-cased string, so both spellings give the same width. Style 3
    // measures the text as given, where lower case is narrower.
    EXPECT_EQ (fonts::textWidth (6, "cutoff"), fonts::textWidth (6, "CUTOFF"));
    EXPECT_GT (fonts::textWidth (6, "cutoff"), 0);
    EXPECT_LT (fonts::textWidth (3, "cutoff"), fonts::textWidth (3, "CUTOFF"));
    // An empty string measures zero, not a rounded-up minimum.
    EXPECT_EQ (fonts::textWidth (3, ""), 0);

    // Rounded up from the laid-out width of the style's font.
    const auto exact = fonts::stringWidth (fonts::makeFont (fonts::spec (0)), "VANTLES");
    // The integer width is the ceiling of the font's fractional laid-out width, so text never gets
    // less room than it needs.
    EXPECT_EQ (fonts::textWidth (0, "VANTLES"), (int) std::ceil (exact));
}

TEST (LookFonts, TrackingBecomesKerningFactor)
{
    // Style 0's 0.96 tracking over its 12 height gives the 0.08 factor.
    EXPECT_FLOAT_EQ (fonts::makeFont (fonts::spec (0)).getExtraKerningFactor(), 0.08f);

    // These are the styles whose designed tracking is zero, so their factor must be exactly zero.
    for (int style : { 1, 3, 4, 5, 9 })
    {
        SCOPED_TRACE (style);
        EXPECT_EQ (fonts::makeFont (fonts::spec (style)).getExtraKerningFactor(), 0.0f);
    }
}

TEST (LookFonts, MissingCutFallsBackToItsFamily)
{
    // Cut 99 names no embedded typeface, so makeFont builds the font from the fallback family and
    // style names. The kerning factor is still derived from tracking over height.
    const fonts::FontSpec semibold { 99, "Inter", "Semi Bold", 12.0f, 0.96f, false };
    const auto font = fonts::makeFont (semibold);
    EXPECT_EQ (font.getTypefaceName(), "Inter");
    EXPECT_EQ (font.getTypefaceStyle(), "Semi Bold");
    EXPECT_FLOAT_EQ (font.getHeight(), 12.0f);
    EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), 0.08f);

    // A negative cut also falls back. The "Regular" style name yields plain style flags, not bold
    // or italic.
    const auto regular = fonts::makeFont ({ -1, "JetBrains Mono", "Regular", 11.0f, 0.0f, false });
    EXPECT_EQ (regular.getTypefaceName(), "JetBrains Mono");
    EXPECT_EQ (regular.getStyleFlags(), juce::Font::plain);
    EXPECT_FLOAT_EQ (regular.getHeight(), 11.0f);
}

TEST (LookFonts, EachCutIsCreatedOnceFromItsBytes)
{
    // Expected typeface name for each of the six cuts, indexed 0 to 5.
    const char* families[] = { "Inter", "Inter", "Inter", "Inter", "JetBrains Mono", "JetBrains Mono" };

    for (int cut = 0; cut < 6; ++cut)
    {
        SCOPED_TRACE (cut);
        const auto face = fonts::typeface (cut);
        ASSERT_NE (face, nullptr);
        // A second request returns the same object, so each cut is decoded only once and then
        // reused.
        EXPECT_EQ (face.get(), fonts::typeface (cut).get());
        EXPECT_EQ (face->getName(), families[cut]);
    }

    // Indexes outside 0 to 5 give null rather than a default typeface.
    EXPECT_EQ (fonts::typeface (-1), nullptr);
    EXPECT_EQ (fonts::typeface (6), nullptr);
}

TEST (LookFonts, BytesThatAreNoFontGiveNoTypeface)
{
    // Text bytes, a null pointer with a non-zero size, and a real font cut to its first 8 bytes
    // must all be rejected. Only the complete byte range yields a typeface.
    const char garbage[] = "this is certainly not an OpenType font file";
    EXPECT_EQ (fonts::createTypeface (garbage, sizeof (garbage)), nullptr);
    EXPECT_EQ (fonts::createTypeface (nullptr, 100), nullptr);
    EXPECT_EQ (fonts::createTypeface (BinaryData::InterBold_otf, 8), nullptr);
    EXPECT_NE (fonts::createTypeface (BinaryData::InterBold_otf, (size_t) BinaryData::InterBold_otfSize), nullptr);
}

TEST (LookResources, LookupByName)
{
    struct Case { const char* name; int size; };
    // Resources are named with the dot replaced by an underscore, so "manifest.xml" and the bare
    // "manifest" are not found. The empty and null names are not found either.
    const Case cases[] = { { "InterRegular_otf", 258992 }, { "JetBrainsMonoBold_ttf", 208676 },
                           { "manifest.xml", 0 }, { "", 0 }, { nullptr, 0 }, { "manifest", 0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name == nullptr ? "null" : c.name);
        // Starts at -1 so the test proves the lookup writes 0 into size when nothing matches,
        // instead of leaving it untouched.
        int size = -1;
        const auto* data = BinaryData::getNamedResource (c.name, size);
        EXPECT_EQ (size, c.size);
        EXPECT_EQ (data != nullptr, c.size > 0);
    }

    int size = 0;
    const auto* manifest = BinaryData::getNamedResource ("manifest_xml", size);
    ASSERT_NE (manifest, nullptr);
    // The manifest bytes are read as UTF-8 text of the reported size and must hold the preset
    // manifest element.
    EXPECT_TRUE (juce::String::fromUTF8 (manifest, size).contains ("<presetManifest"));
}

TEST (LookAndFeel, TextButtonFontFollowsLabelAndHeight)
{
    struct Case { int height; const char* text; int style; float fontHeight; };
    // At height 30, "OK" and the all-capitals "LOAD" take style 6, while "Cancel", "Loads" and
    // "SAVE AS" take style 3. At heights 24 and below, "Cancel" also takes style 6. Font height is
    // 10 at 18 and 24, 8 at 12, and 11 for "ab" at 19.
    const Case cases[] = {
        { 30, "OK", 6, 10.0f },     { 30, "Cancel", 3, 14.0f }, { 18, "Cancel", 6, 10.0f },
        { 12, "Cancel", 6, 8.0f },  { 30, "LOAD", 6, 10.0f },   { 24, "Cancel", 6, 10.0f },
        { 30, "Loads", 3, 14.0f },  { 30, "SAVE AS", 3, 14.0f }, { 19, "ab", 6, 11.0f },
    };

    VantlesLookAndFeel lookAndFeel;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.text) + " at " + juce::String (c.height));
        juce::TextButton button (c.text);
        expectStyleFont (lookAndFeel.getTextButtonFont (button, c.height), c.style, c.fontHeight);
    }
}

TEST (LookAndFeel, OtherFontsComeFromTheStyles)
{
    VantlesLookAndFeel lookAndFeel;
    juce::ComboBox comboBox;
    juce::Slider slider;
    juce::Label label;
    // A non-style 23-pixel font on the label: getLabelFont must hand back the label's own font
    // untouched rather than a style.
    label.setFont (juce::Font (23.0f));

    // Alert titles use style 1. Alert messages, alert windows and popup menus use style 3. Combo
    // boxes and slider popups use style 5, each at its designed height.
    expectStyleFont (lookAndFeel.getAlertWindowTitleFont(), 1, 20.0f);
    expectStyleFont (lookAndFeel.getAlertWindowMessageFont(), 3, 14.0f);
    expectStyleFont (lookAndFeel.getAlertWindowFont(), 3, 14.0f);
    expectStyleFont (lookAndFeel.getPopupMenuFont(), 3, 14.0f);
    expectStyleFont (lookAndFeel.getComboBoxFont (comboBox), 5, 11.0f);
    expectStyleFont (lookAndFeel.getSliderPopupFont (slider), 5, 11.0f);
    EXPECT_EQ (lookAndFeel.getLabelFont (label), label.getFont());
}

TEST (LookAndFeel, ALoneCrossIsDrawnHalfTheButtonsHeightOnThePixelGrid)
{
    struct Case
    {
        const char* button;
        int width, height;
    };

    // Square close buttons and a taller-than-wide row clear button, each rendered at scales 1 and
    // 2.
    const Case cases[] = { { "matrix close", 28, 28 }, { "matrix row clear", 32, 36 }, { "settings close", 20, 20 } };
    VantlesLookAndFeel lookAndFeel;

    for (const auto& c : cases)
    {
        for (const auto scale : { 1, 2 })
        {
            SCOPED_TRACE (juce::String (c.button) + " at scale " + juce::String (scale));
            // The label is a lone cross character given as UTF-8 bytes.
            juce::TextButton button (juce::String::fromUTF8 ("\xe2\x9c\x95"));
            button.setSize (c.width, c.height);

            // The text alone, over nothing: alpha is coverage.
            juce::Image image (juce::Image::ARGB, c.width * scale, c.height * scale, true);
            {
                juce::Graphics g (image);
                // Scale 2 renders at twice the pixel density, and every expected size below is
                // multiplied by the scale.
                g.addTransform (juce::AffineTransform::scale ((float) scale));
                lookAndFeel.drawButtonText (g, button, false, false);
            }

            const auto alpha = [&image] (int x, int y) { return (int) image.getPixelAt (x, y).getAlpha(); };
            juce::Rectangle<int> inked;
            auto rowsWithASolidPixel = 0;
            auto asymmetricPixels = 0;

            for (auto y = 0; y < image.getHeight(); ++y)
            {
                auto rowMaximum = 0;

                for (auto x = 0; x < image.getWidth(); ++x)
                {
                    rowMaximum = juce::jmax (rowMaximum, alpha (x, y));

                    // Pixels at half coverage or more count as ink. Their bounding box grows by
                    // union from the first inked pixel.
                    if (alpha (x, y) >= 128)
                        inked = inked.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : inked.getUnion ({ x, y, 1, 1 });

                    // Each pixel is compared with its left-right mirror and its top-bottom mirror,
                    // allowing a difference of 2 for rounding. A cross off the pixel grid by a
                    // fraction would fail here.
                    if (std::abs (alpha (x, y) - alpha (image.getWidth() - 1 - x, y)) > 2
                        || std::abs (alpha (x, y) - alpha (x, image.getHeight() - 1 - y)) > 2)
                        ++asymmetricPixels;
                }

                // A row counts only if some pixel is nearly opaque (250 or more), which happens
                // when a stroke passes through pixel centres rather than straddling two pixels.
                rowsWithASolidPixel += rowMaximum >= 250 ? 1 : 0;
            }

            EXPECT_EQ (asymmetricPixels, 0) << "centred on the grid, the cross is its own mirror image both ways";
            // For the 28-pixel button at scale 2: half = 56 / 2 = 28, and the inked height may be
            // off by scale + 1 = 3.
            const auto half = c.height * scale / 2;
            EXPECT_NEAR (inked.getHeight(), half, scale + 1) << "about half the button's height";
            EXPECT_NEAR (inked.getWidth(), inked.getHeight(), 1);
            EXPECT_EQ (inked.getCentre(), image.getBounds().getCentre());
            EXPECT_GE (rowsWithASolidPixel, inked.getHeight() - 2) << "strokes through pixel centres, not smeared";
            // Samples the centre row a quarter of the button height right of centre, where the two
            // diagonals have already diverged. For 28 by 28 at scale 1 that is x = 14 + 7 - 1 =
            // 20, y = 14, which must be nearly transparent.
            EXPECT_LT (alpha (image.getWidth() / 2 + half / 2 - 1, image.getHeight() / 2), 16) << "a cross, not a blot";
        }
    }
}
