/*
 * Paints the preset browser's outlined text button. While the pointer is over it, a faint rounded
 * fill goes down first, then the hairline border, then the label in style 6, upper-cased, centred
 * and brighter.
 */
#include "ui/HairBorderButton.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"

namespace vantles::ui::views
{
void drawHairBorder (juce::Graphics& g, juce::Rectangle<int> bounds)
{
    // The rectangle is one pixel smaller than the bounds, so the 1-pixel stroke centred on the
    // half-pixel inset stays inside. Size is clamped at 0 for components 1 pixel or smaller, and
    // only the size of bounds is used, since drawing starts at the origin.
    const auto w = juce::jmax (0.0f, (float) bounds.getWidth() - 1.0f);
    const auto h = juce::jmax (0.0f, (float) bounds.getHeight() - 1.0f);
    g.setColour (palette::textMuted);
    g.drawRoundedRectangle (0.5f, 0.5f, w, h, 2.0f, 1.0f);
}

HairBorderButton::HairBorderButton (const juce::String& buttonText) : juce::Button (buttonText)
{
    setButtonText (buttonText);
}

HairBorderButton::~HairBorderButton() = default;

void HairBorderButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    if (shouldDrawButtonAsHighlighted)
    {
        // An alpha of 15 out of 255 gives a faint overlay over whatever lies behind.
        g.setColour (palette::textBright.withAlpha ((juce::uint8) 15));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 2.0f);
    }

    drawHairBorder (g, getLocalBounds());

    g.setColour (shouldDrawButtonAsHighlighted ? palette::textBright : palette::text);
    g.setFont (fonts::makeFont (fonts::spec (6)));
    g.drawText (fonts::styledText (6, getButtonText()), getLocalBounds(), juce::Justification::centred, true);
}
} // namespace vantles::ui::views
