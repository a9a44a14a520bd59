/*
 * Paints a value clamped to -1..1 as a fill growing from the centre of a 6-pixel track, with a
 * centre tick and the value as a signed percentage to the right. setValue and setTrackWidth store
 * their value and repaint, and paint does all the layout.
 */
#include "ui/widgets/BipolarBar.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"

namespace vantles::ui::widgets
{
BipolarBar::BipolarBar()
{
    setSize (280, 15);
}

void BipolarBar::setValue (float v)
{
    value = juce::jlimit (-1.0f, 1.0f, v);
    repaint();
}

void BipolarBar::setTrackWidth (int w)
{
    trackWidth = w;
    repaint();
}

juce::String BipolarBar::percentText() const
{
    const auto percent = juce::roundToInt (value * 100.0f);
    // Zero gets its own text because "%+d" would print "+0 %": 0.254 gives "+25 %", and -0.004
    // rounds to "0 %".
    return percent == 0 ? juce::String ("0 %") : juce::String::formatted ("%+d %%", percent);
}

void BipolarBar::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto tw = juce::jmin (w, (float) trackWidth);
    const auto top = (h - 6.0f) / 2.0f;
    const auto cx = tw / 2.0f;

    g.setColour (palette::textMuted);
    g.fillRoundedRectangle (0.0f, top, tw, 6.0f, 1.0f);

    // Example: with a track of 216 and a value of -0.5, the fill is 54 wide and runs from x 54 to
    // the centre at 108.
    const auto fillWidth = std::abs (value) * tw / 2.0f;
    g.setColour (palette::signal);
    g.fillRoundedRectangle (value >= 0.0f ? cx : cx - fillWidth, top, fillWidth, 6.0f, 1.0f);

    g.setColour (palette::textSecondary);
    g.fillRect (cx - 0.5f, h / 2.0f - 5.0f, 1.0f, 10.0f);

    // The text starts 8 pixels past the track, or less when the bar is narrower; at width 280 it
    // sits at x 224 and is 56 wide.
    const auto gap = juce::jmin (8.0f, w - tw);

    g.setFont (fonts::makeFont (fonts::spec (5)));
    g.setColour (palette::textBright);
    g.drawText (percentText(),
                juce::Rectangle<int> (juce::roundToInt (tw + gap), 0,
                                      juce::roundToInt (juce::jmin (w - tw - gap, 56.0f)), juce::roundToInt (h)),
                juce::Justification::centredLeft, true);
}
} // namespace vantles::ui::widgets
