#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's text cuts lack a few symbols ("✕", "▸"); these set them in the mono cut, which has them, or draw them.
namespace vantles::ui::symbolText
{
/** True when the text holds a symbol the text cuts lack. */
bool needsSymbolCut (const juce::String& text);

/** The text in the font and colour, with each missing symbol set in the mono cut at the same height. */
juce::AttributedString withSymbols (const juce::String& text, const juce::Font& font, juce::Colour colour);

/** True when the text is a lone "✕": a close or clear button, which draws it with drawCross. */
bool isLoneCross (const juce::String& text);

/** Strokes a cross half the area's height tall, centred in the area on whole pixels so that both strokes run through
    pixel centres: at caption size the glyph is a dot. */
void drawCross (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour colour);
} // namespace vantles::ui::symbolText
