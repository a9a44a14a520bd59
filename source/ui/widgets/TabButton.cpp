/*
 * Paints a text-only toggle button. When on, it shows an underline at the bottom in the accent
 * shade and brighter text, and hovering brightens the text slightly.
 */
#include "ui/widgets/TabButton.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"

namespace vantles::ui::widgets
{
TabButton::TabButton (const juce::String& buttonText) : juce::Button (buttonText)
{
    setButtonText (buttonText);
    setClickingTogglesState (true);
    // Radio group 0 is no group, so each tab flips on its own unless a radio group id is set
    // elsewhere.
    setRadioGroupId (0);
    setSize (96, 56);
}

TabButton::~TabButton() = default;

void TabButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto on = getToggleState();

    if (on)
    {
        // The underline is at most 2 pixels and is clamped for buttons shorter than that.
        const auto underline = juce::jmin (bounds.getHeight(), 2.0f);
        g.setColour (palette::accentShade);
        g.fillRect (bounds.withTop (bounds.getBottom() - underline));
    }

    auto colour = on ? palette::textBright : palette::text;

    if (shouldDrawButtonAsHighlighted)
        colour = colour.brighter (0.1f);

    g.setColour (colour);
    g.setFont (fonts::makeFont (fonts::spec (2)));
    g.drawText (getButtonText().toUpperCase(), getLocalBounds(), juce::Justification::centred, true);
}
} // namespace vantles::ui::widgets
