#include "ui/widgets/StatusFooter.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/ProductInfo.h"

namespace vantles::ui::widgets
{
namespace
{
const juce::String separator (juce::CharPointer_UTF8 (" \xc2\xb7 "));

int widthOf (const juce::Font& font, const juce::String& text)
{
    return (int) std::ceil (fonts::stringWidth (font, text));
}

// Draws the text at x over the full height and returns the x where the next text starts.
int drawPiece (juce::Graphics& g, const juce::Font& font, const juce::String& text, int x, int height)
{
    const auto width = widthOf (font, text);
    g.setFont (font);
    g.drawText (text, x, 0, width, height, juce::Justification::centredLeft, true);
    return x + width;
}
} // namespace

juce::String formatSampleRate (double hz)
{
    const auto k = hz / 1000.0;
    const auto whole = juce::roundToInt (k);
    const auto number = juce::approximatelyEqual (k, (double) whole) ? juce::String (whole) : juce::String (k, 1);
    return number + " kHz";
}

StatusFooter::StatusFooter()
{
    setInterceptsMouseClicks (false, false);
    setSize (1100, 28);
}

StatusFooter::~StatusFooter() = default;

void StatusFooter::setSampleRate (double hz)
{
    if (juce::approximatelyEqual (hz, sampleRate))
        return;

    sampleRate = hz;
    repaint();
}

void StatusFooter::setVoiceCount (int count)
{
    if (count == voiceCount)
        return;

    voiceCount = count;
    repaint();
}

void StatusFooter::setCpuLoad (float percent)
{
    if (juce::approximatelyEqual (percent, cpuLoad))
        return;

    cpuLoad = percent;
    repaint();
}

std::array<juce::String, 3> StatusFooter::statusPieces() const
{
    return { "RATE " + formatSampleRate (sampleRate), "VOICES " + juce::String (voiceCount),
             juce::String::formatted ("CPU %.1f %%", (double) cpuLoad) };
}

juce::String StatusFooter::getStatusText() const
{
    const auto pieces = statusPieces();
    return pieces[0] + separator + pieces[1] + separator + pieces[2];
}

void StatusFooter::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    g.setColour (palette::textMuted);
    g.fillRect (0, 0, w, 1);

    const auto nameFont = fonts::makeFont (fonts::spec (0));
    const auto valueFont = fonts::makeFont (fonts::spec (5));

    const juce::String name ("VANTLES");
    const auto nameWidth = widthOf (nameFont, name);
    g.setColour (palette::textBright);
    drawPiece (g, nameFont, name, 16, h);

    g.setColour (palette::text);
    drawPiece (g, valueFont, "v" + juce::String (productVersion), nameWidth + 24, h);

    const auto values = statusPieces();

    // The whole line ends 16 pixels from the right edge.
    auto x = juce::jmax (w - 32, 0) + 16 - widthOf (valueFont, getStatusText());

    x = drawPiece (g, valueFont, values[0], x, h);
    x = drawPiece (g, valueFont, separator, x, h);
    x = drawPiece (g, valueFont, values[1], x, h);
    x = drawPiece (g, valueFont, separator, x, h);

    g.setColour (cpuLoad >= 1.0f ? palette::signal : palette::text);
    drawPiece (g, valueFont, values[2], x, h);
}

void StatusFooter::resized() {}
} // namespace vantles::ui::widgets
