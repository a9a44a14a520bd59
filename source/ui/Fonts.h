#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The editor's text styles and the embedded typefaces they are set in.
namespace vantles::ui::fonts
{
/** A text style: which embedded cut, what to use when that cut is missing, size, tracking and case. */
struct FontSpec
{
    int typefaceIndex;
    const char* fallbackFamily;
    const char* fallbackStyle; // "Regular" means no explicit style
    float height;              // logical pixels
    float tracking;            // extra pixels after each character; 0 for none
    bool upperCase;
};

/** A style number 0 to 9; any other number means style 3. */
using Style = int;

/** The ten styles; style 8 is its own record with the same values as style 6. */
inline constexpr std::array<FontSpec, 10> styles { {
    { 2, "Inter", "Semi Bold", 12.0f, 0.96f, false },
    { 5, "Inter", "Bold", 20.0f, 0.0f, false },
    { 2, "Inter", "Medium", 13.0f, 0.5f, true },
    { 0, "Inter", "Regular", 14.0f, 0.0f, false },
    { 0, "Inter", "Regular", 11.0f, 0.0f, false },
    { 4, "JetBrains Mono", "Regular", 11.0f, 0.0f, false },
    { 5, "JetBrains Mono", "Medium", 10.0f, 1.2f, true },
    { 5, "JetBrains Mono", "Medium", 9.0f, 1.08f, true },
    { 5, "JetBrains Mono", "Medium", 10.0f, 1.2f, true },
    { 5, "Inter", "Bold", 28.0f, 0.0f, false },
} };

/** Embedded resource of each typeface cut: book, book italic, semibold, bold, wide book, wide bold. */
inline constexpr std::array<const char*, 6> cutResourceNames {
    "InterRegular_otf", "InterItalic_otf", "InterSemiBold_otf",
    "InterBold_otf", "JetBrainsMonoRegular_ttf", "JetBrainsMonoBold_ttf",
};

/** The style's record; numbers outside 0 to 9 give style 3. */
const FontSpec& spec (Style style) noexcept;

/** The embedded cut 0 to 5, created once per process and shared; null for other indices or a cut that failed. */
juce::Typeface::Ptr typeface (int cutIndex);

/** Creates a typeface from font file bytes; null when the bytes are not an OpenType or TrueType font. */
juce::Typeface::Ptr createTypeface (const void* data, size_t size);

/** The style's font: its embedded cut, or its fallback family, with the style's tracking. */
juce::Font makeFont (const FontSpec& fontSpec);

/** The text as the style shows it: upper-cased for upper-case styles. */
juce::String styledText (Style style, const juce::String& text);

/** Width of the styled text in the style's font, rounded up to whole logical pixels. */
int textWidth (Style style, const juce::String& text);

/** Width of the text laid out on one line in the given font, trailing advance included. */
float stringWidth (const juce::Font& font, const juce::String& text);
} // namespace vantles::ui::fonts
