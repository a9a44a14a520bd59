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
        auto mono = fonts::makeFont (fonts::spec (5));
        mono.setHeight (font.getHeight());
        return mono;
    }
} // namespace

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

    auto flush = [&]
    {
        if (run.isNotEmpty())
            result.append (run, runIsSymbol ? symbolFont (font) : font, colour);

        run.clear();
    };

    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;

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
