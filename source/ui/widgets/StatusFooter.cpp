/*
 * Draws the editor's bottom status line: the product name and version at the left, and at the
 * right a rate, voice count and CPU load line that ends 16 pixels before the right edge. Each
 * setter takes a snapshot of what the right block shows (its text and whether the CPU piece is
 * highlighted), stores the new value, and repaints only when that snapshot changed. The repaint
 * covers only the span from the leftmost of the old and new start positions to the edge. paint and
 * statusArea measure the same joined text, so the pieces drawn one by one begin where the repaint
 * region expects them.
 */
#include "ui/widgets/StatusFooter.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/ProductInfo.h"

namespace vantles::ui::widgets
{
namespace
{
// The separator is both joined into getStatusText and drawn as its own piece in paint, so both
// measure the same string.
const juce::String separator (juce::CharPointer_UTF8 (" \xc2\xb7 "));

int widthOf (const juce::Font& font, const juce::String& text)
{
    // The width is rounded up so that a piece's box never clips its text. This is also why the
    // drawn pieces can add up to more than the measured whole line.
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
    // For example, 48000 gives a k of 48 that equals its rounding, so the text is "48 kHz". 44100
    // gives 44.1, which is not whole, so the text keeps one decimal: "44.1 kHz".
    const auto k = hz / 1000.0;
    const auto whole = juce::roundToInt (k);
    const auto number = juce::approximatelyEqual (k, (double) whole) ? juce::String (whole) : juce::String (k, 1);
    return number + " kHz";
}

StatusFooter::StatusFooter()
    : nameFont (fonts::makeFont (fonts::spec (0)))
    , valueFont (fonts::makeFont (fonts::spec (5)))
{
    // The footer and its children take no clicks, so clicks on it fall through to whatever lies
    // beneath.
    setInterceptsMouseClicks (false, false);
    setSize (1100, 28);
}

StatusFooter::~StatusFooter() = default;

void StatusFooter::setSampleRate (double hz)
{
    if (juce::approximatelyEqual (hz, sampleRate))
        return;

    // The snapshot must be taken before the member changes, because shownStatus reads the members.
    const auto before = shownStatus();
    sampleRate = hz;
    repaintIfShownChanged (before);
}

void StatusFooter::setVoiceCount (int count)
{
    if (count == voiceCount)
        return;

    const auto before = shownStatus();
    voiceCount = count;
    repaintIfShownChanged (before);
}

void StatusFooter::setCpuLoad (float percent)
{
    if (juce::approximatelyEqual (percent, cpuLoad))
        return;

    const auto before = shownStatus();
    cpuLoad = percent;
    repaintIfShownChanged (before);
}

bool StatusFooter::cpuIsHighlighted() const noexcept
{
    // The threshold compares the raw value, not the printed one. For example, 0.96 prints as "CPU
    // 1.0 %" yet is not highlighted.
    return cpuLoad >= 1.0f;
}

StatusFooter::ShownStatus StatusFooter::shownStatus() const
{
    return { getStatusText(), cpuIsHighlighted() };
}

juce::Rectangle<int> StatusFooter::statusArea (const juce::String& text) const
{
    // For a width of 1100 the right end is 1084. Below a width of 32 the right end stays at 16
    // rather than going negative.
    const auto right = juce::jmax (getWidth() - 32, 0) + 16;
    const auto left = right - widthOf (valueFont, text);
    return { left, 0, right - left, getHeight() };
}

void StatusFooter::repaintIfShownChanged (const ShownStatus& before)
{
    const auto now = shownStatus();

    // Small CPU movements usually land here: 0.41 and 0.43 both print "0.4", so there is no
    // repaint.
    if (now.text == before.text && now.highlighted == before.highlighted)
        return;

    // To the right edge and a little to the left: the pieces are drawn one by one, each rounded up to a whole
    // pixel, so the drawn line can end a few pixels after the measured one.
    const auto left = juce::jmin (statusArea (before.text).getX(), statusArea (now.text).getX()) - 2;
    repaint (left, 0, getWidth() - left, getHeight());
}

std::array<juce::String, 3> StatusFooter::statusPieces() const
{
    // The %% in the format prints a literal percent sign after the one-decimal load.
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

    const juce::String name ("VANTLES");
    // The version starts 8 pixels after the name, which itself starts at 16, hence nameWidth + 24.
    const auto nameWidth = widthOf (nameFont, name);
    g.setColour (palette::textBright);
    drawPiece (g, nameFont, name, 16, h);

    g.setColour (palette::text);
    drawPiece (g, valueFont, "v" + juce::String (productVersion), nameWidth + 24, h);

    const auto values = statusPieces();
    // The start comes from the whole joined line, and each piece then advances x by its own
    // rounded width.
    auto x = statusArea (getStatusText()).getX();

    x = drawPiece (g, valueFont, values[0], x, h);
    x = drawPiece (g, valueFont, separator, x, h);
    x = drawPiece (g, valueFont, values[1], x, h);
    x = drawPiece (g, valueFont, separator, x, h);

    // The colour is set only now, so just the CPU piece can turn to the signal colour.
    g.setColour (cpuIsHighlighted() ? palette::signal : palette::text);
    drawPiece (g, valueFont, values[2], x, h);
}

// Nothing to lay out, because paint places everything from the current width.
void StatusFooter::resized() {}
} // namespace vantles::ui::widgets
