/*
 * Paints a toggling text cell in layers: a lit fill when on or a hairline fill when off, a hover
 * wash only over an off cell, a 2-pixel accent stripe along the top of an on cell, the focus mark,
 * then the upper-cased caption, bright when on or hovered.
 */
#include "ui/widgets/SegCell.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/widgets/CellLook.h"

namespace vantles::ui::widgets
{
SegCell::SegCell (const juce::String& buttonText)
    : juce::Button (buttonText)
{
    setClickingTogglesState (true);
    setSize (widthFor (buttonText), 32);
}

int SegCell::widthFor (const juce::String& buttonText)
{
    // A caption 10 wide gives 34, raised to the 43 minimum; one 30 wide gives 54.
    return juce::jmax (43, fonts::textWidth (2, buttonText) + 24);
}

void SegCell::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto on = getToggleState();

    if (on)
    {
        cellLook::fillLit (g, bounds);
    }
    else
    {
        g.setColour (palette::hairline);
        g.fillRoundedRectangle (bounds, 2.0f);
    }

    if (!on && shouldDrawButtonAsHighlighted)
    {
        g.setColour (palette::hoverWash);
        g.fillRoundedRectangle (bounds, 2.0f);
    }

    if (on)
    {
        g.setColour (palette::accentShade);
        g.fillRect (0.0f, 0.0f, bounds.getWidth(), 2.0f);
    }

    cellLook::paintFocus (g, *this);

    juce::AttributedString caption;
    caption.append (getButtonText().toUpperCase(), fonts::makeFont (fonts::spec (2)),
                    on || shouldDrawButtonAsHighlighted ? palette::textBright : palette::text);
    caption.setJustification (juce::Justification::centred);
    caption.draw (g, bounds);
}
} // namespace vantles::ui::widgets
