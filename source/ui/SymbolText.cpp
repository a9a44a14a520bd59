/*
 * Sets apart the two symbols the text cuts lack from the text around them. needsSymbolCut scans a
 * string for either symbol, and withSymbols splits the string into runs so the symbols come out in
 * the mono cut at the caller's font height. isLoneCross and drawCross let a text that is only a
 * cross be stroked as a path instead of set as a glyph.
 */
#include "ui/SymbolText.h"

#include "ui/Fonts.h"

namespace vantles::ui::symbolText
{
namespace
{
    constexpr juce::juce_wchar multiplicationX = 0x2715;
    constexpr juce::juce_wchar smallTriangle = 0x25b8;

    bool isSymbol (juce::juce_wchar c)
    {
        return c == multiplicationX || c == smallTriangle;
    }

    // Style 5 is set in the mono cut.
    juce::Font symbolFont (const juce::Font& font)
    {
        // A fresh mono font is made on each call, and only the height comes from the caller's
        // font, so the symbol keeps the mono cut's own style.
        auto mono = fonts::makeFont (fonts::spec (5));
        mono.setHeight (font.getHeight());
        return mono;
    }
} // namespace

bool isLoneCross (const juce::String& text)
{
    return text.length() == 1 && text[0] == multiplicationX;
}

// Thickness example: at a scale of 0.75 it is 1.5 / 0.75 = 2 logical pixels, i.e. 1.5 device
// pixels; at a scale of 1 or more the divisor stays 1, so the strokes are 1.5 logical pixels.
void drawCross (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour colour)
{
    // At least 1.5 device pixels: thinner strokes at 75 % break up between the pixels they cross.
    const auto thickness = 1.5f / juce::jmin (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    // Example: a 20-pixel area gives 20 / 4 = 5, so the cross spans 10 by 10, half the height; the
    // floor of 1 keeps a visible cross in tiny areas.
    const auto halfSide = (float) juce::jmax (1, juce::roundToInt ((float) area.getHeight() / 4.0f));
    const auto centre = area.getCentre().toFloat();

    juce::Path cross;
    cross.startNewSubPath (centre.x - halfSide, centre.y - halfSide);
    cross.lineTo (centre.x + halfSide, centre.y + halfSide);
    cross.startNewSubPath (centre.x - halfSide, centre.y + halfSide);
    cross.lineTo (centre.x + halfSide, centre.y - halfSide);

    g.setColour (colour);
    g.strokePath (cross, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

bool needsSymbolCut (const juce::String& text)
{
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
        if (isSymbol (*p))
            return true;

    return false;
}

juce::AttributedString withSymbols (const juce::String& text, const juce::Font& font, juce::Colour colour)
{
    juce::AttributedString result;
    juce::String run;
    auto runIsSymbol = false;

    // Appends the pending run in the symbol font or the caller's font, then empties it; an empty
    // run adds nothing, as at the start when the text opens with a symbol.
    auto flush = [&]
    {
        if (run.isNotEmpty())
            result.append (run, runIsSymbol ? symbolFont (font) : font, colour);

        run.clear();
    };

    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;

        // A change of kind closes the current run. Traced on "Clear ✕": "Clear " builds as text,
        // the cross flushes it and starts a symbol run of one character, and the final flush
        // appends that run.
        if (isSymbol (c) != runIsSymbol)
        {
            flush();
            runIsSymbol = isSymbol (c);
        }

        run << juce::String::charToString (c);
    }

    flush();
    return result;
}
} // namespace vantles::ui::symbolText
