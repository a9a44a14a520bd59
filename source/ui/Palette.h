/*
 * Inline constants give every file that includes this header one shared definition of each colour,
 * so all painting code reads the same values. Each juce::Colour here is built from one packed
 * 32-bit ARGB value.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

// The fixed colours that the editor and every control paint with.
namespace vantles::ui::palette
{
inline const juce::Colour background { 0xff090a0b };
inline const juce::Colour well { 0xff070809 };
inline const juce::Colour card { 0xff111519 };
inline const juce::Colour hairline { 0xff1a2025 };
inline const juce::Colour textMuted { 0xff63717a };
inline const juce::Colour textSecondary { 0xff97a4ad };
inline const juce::Colour text { 0xffc5cdd3 };
inline const juce::Colour textBright { 0xfff2f4e8 };
inline const juce::Colour accent { 0xffd7ff37 };
inline const juce::Colour signal { 0xffc8f500 };
inline const juce::Colour accentHover { 0xffedff77 };
inline const juce::Colour accentShade { 0xff203000 };
inline const juce::Colour hot { 0xffff3c77 };
inline const juce::Colour modulation { 0xff55b9ff };

// These two carry their alpha and are painted as they are.
inline const juce::Colour hoverWash { 0x12ffffff };
inline const juce::Colour dropHighlight { 0x1fc7f500 };

// A further group of fixed colours, one per source name, used as they are like the others above.
inline const juce::Colour sourceVelocity { 0xfff2f4e8 };
inline const juce::Colour sourceKey { 0xffa8b2be };
inline const juce::Colour sourceModWheel { 0xff39d4ff };
inline const juce::Colour sourceAftertouch { 0xffff6ac1 };
inline const juce::Colour sourceLfo { 0xffc8f500 };
inline const juce::Colour sourceDcw1 { 0xff7ab8ff };
inline const juce::Colour sourceDcw2 { 0xffb98cff };
} // namespace vantles::ui::palette
