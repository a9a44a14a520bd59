/*
 * Paints a rounded button in the palette's signal colour, a little darker while pressed and
 * slightly brighter under the mouse. Its text is drawn upper-cased and centred in the bright text
 * colour.
 */
#include "ui/AccentButton.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"

namespace vantles::ui::views
{
AccentButton::AccentButton (const juce::String& buttonText) : juce::Button (buttonText)
{
    // juce::Button's constructor takes the component name, so the text that paintButton draws is
    // set separately here.
    setButtonText (buttonText);
}

AccentButton::~AccentButton() = default;

void AccentButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    auto fill = palette::signal;

    if (shouldDrawButtonAsDown)
        fill = fill.darker (0.15f);
    else if (shouldDrawButtonAsHighlighted)
        fill = fill.brighter (0.05f);

    g.setColour (fill);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 2.0f);

    g.setColour (palette::textBright);
    g.setFont (fonts::makeFont (fonts::spec (2)));
    g.drawText (getButtonText().toUpperCase(), getLocalBounds(), juce::Justification::centred, true);
}
} // namespace vantles::ui::views
