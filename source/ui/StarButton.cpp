/*
 * Draws the favourite star button: a hair border, then the path from makeStar, filled in the
 * signal colour while toggled on and outlined otherwise, with hover only brightening the outline.
 */
#include "ui/StarButton.h"

#include "ui/HairBorderButton.h"
#include "ui/Palette.h"

namespace vantles::ui::views
{
StarButton::StarButton() : juce::Button ("favourite")
{
    setToggleable (true);
    // A click fires onClick but leaves the toggle state alone; what is drawn changes only when the
    // owner sets the state.
    setClickingTogglesState (false);
}

StarButton::~StarButton() = default;

juce::Path StarButton::makeStar (juce::Point<float> centre)
{
    juce::Path star;

    for (int k = 0; k < 10; ++k)
    {
        const auto radius = (k % 2 == 0) ? 10.0f : 4.0f;
        // Each step turns 0.2 pi (36 degrees) from -0.5 pi; with y growing downwards, k = 0 points
        // straight up, even k use the outer radius 10 and odd k the inner radius 4.
        const auto angle = (0.2f * (float) k - 0.5f) * juce::MathConstants<float>::pi;
        const juce::Point<float> point (centre.x + radius * std::cos (angle), centre.y + radius * std::sin (angle));

        if (k == 0)
            star.startNewSubPath (point);
        else
            star.lineTo (point);
    }

    star.closeSubPath();
    return star;
}

void StarButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    drawHairBorder (g, getLocalBounds());

    const auto star = makeStar ({ (float) getWidth() / 2.0f, (float) getHeight() / 2.0f });

    // While on, the filled star is drawn the same whether hovered or not.
    if (getToggleState())
    {
        g.setColour (palette::signal);
        g.fillPath (star);
        return;
    }

    g.setColour (shouldDrawButtonAsHighlighted ? palette::textBright : palette::text);
    g.strokePath (star, juce::PathStrokeType (1.0f));
}
} // namespace vantles::ui::views
