#include "ui/Fonts.h"

#include <BinaryData.h>

namespace vantles::ui::fonts
{
namespace
{
#if JUCE_MAJOR_VERSION >= 8
juce::Font fontWithTypeface (const juce::Typeface::Ptr& face, float height)
{
    return juce::Font (juce::FontOptions (face).withHeight (height));
}

juce::Font fontWithFamily (const juce::String& family, const juce::String& style, float height)
{
    const auto options = juce::FontOptions (family, height, juce::Font::plain);
    return juce::Font (style.isEmpty() ? options : options.withStyle (style));
}
#else
// JUCE 7 has no FontOptions; these constructors give the same font (its setHeight is FontOptions' height).
juce::Font fontWithTypeface (const juce::Typeface::Ptr& face, float height)
{
    juce::Font font (face);
    font.setHeight (height);
    return font;
}

juce::Font fontWithFamily (const juce::String& family, const juce::String& style, float height)
{
    return style.isEmpty() ? juce::Font (family, height, juce::Font::plain)
                           : juce::Font (family, style, height);
}
#endif

juce::Typeface::Ptr createCut (int cutIndex)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (cutResourceNames[(size_t) cutIndex], size);
    return createTypeface (data, (size_t) juce::jmax (0, size));
}

// One slot per cut, filled under the thread-safe initialisation of a local static.
template <int cutIndex>
juce::Typeface::Ptr cachedCut()
{
    static const juce::Typeface::Ptr slot = createCut (cutIndex);
    return slot;
}
} // namespace

const FontSpec& spec (Style style) noexcept
{
    return styles[(size_t) (juce::isPositiveAndBelow (style, (int) styles.size()) ? style : 3)];
}

juce::Typeface::Ptr typeface (int cutIndex)
{
    switch (cutIndex)
    {
        case 0: return cachedCut<0>();
        case 1: return cachedCut<1>();
        case 2: return cachedCut<2>();
        case 3: return cachedCut<3>();
        case 4: return cachedCut<4>();
        case 5: return cachedCut<5>();
        default: return {};
    }
}

juce::Typeface::Ptr createTypeface (const void* data, size_t size)
{
    // JUCE 7's FreeType loader crashes on bytes it cannot open, so only sfnt files get that far.
    constexpr size_t sfntHeaderBytes = 12;

    if (data == nullptr || size < sfntHeaderBytes)
        return {};

    const auto tag = juce::ByteOrder::bigEndianInt (data);
    const auto isSfnt = tag == 0x00010000 || tag == juce::ByteOrder::bigEndianInt ("OTTO")
                        || tag == juce::ByteOrder::bigEndianInt ("true") || tag == juce::ByteOrder::bigEndianInt ("ttcf");

    return isSfnt ? juce::Typeface::createSystemTypefaceFor (data, size) : juce::Typeface::Ptr();
}

juce::Font makeFont (const FontSpec& fontSpec)
{
    auto font = [&fontSpec]
    {
        if (auto face = typeface (fontSpec.typefaceIndex))
            return fontWithTypeface (face, fontSpec.height);

        const juce::String style (fontSpec.fallbackStyle);
        return fontWithFamily (fontSpec.fallbackFamily, style == "Regular" ? juce::String() : style, fontSpec.height);
    }();

    // Tracking is a fixed number of pixels at the style's height.
    if (fontSpec.tracking != 0.0f && fontSpec.height > 0.0f)
        font.setExtraKerningFactor (fontSpec.tracking / fontSpec.height);

    return font;
}

juce::String styledText (Style style, const juce::String& text)
{
    return spec (style).upperCase ? text.toUpperCase() : text;
}

int textWidth (Style style, const juce::String& text)
{
    return (int) std::ceil (stringWidth (makeFont (spec (style)), styledText (style, text)));
}

float stringWidth (const juce::Font& font, const juce::String& text)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::GlyphArrangement::getStringWidth (font, text);
#else
    // JUCE 7 has no GlyphArrangement::getStringWidth; this is the same one-line layout measured with its whitespace.
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    return glyphs.getBoundingBox (0, -1, true).getWidth();
#endif
}
} // namespace vantles::ui::fonts
