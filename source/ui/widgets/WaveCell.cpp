/*
 * Draws a toggle button for one of nine waves, with a small line glyph and a tooltip both chosen
 * by the wave index. makeGlyph builds each glyph in a 28 by 9 box from polylines, curves and
 * separate tooth subpaths; glyphPath builds all nine once and caches them, and paintButton copies
 * the cached path, scales it to fit the cell and strokes it over the lit or hover background.
 * Indices outside 0..8 draw glyph 0 and get an empty tooltip.
 */
#include "ui/widgets/WaveCell.h"

#include "ui/Palette.h"
#include "ui/widgets/CellLook.h"

#include <array>
#include <initializer_list>

namespace vantles::ui::widgets
{
namespace
{
    constexpr int numWaves = 9;
    constexpr float glyphWidth = 28.0f;
    constexpr float glyphHeight = 9.0f;
    // Glyph units with y growing downward, so topLine is the top edge and middleLine lies halfway.
    constexpr float topLine = 0.5f;
    constexpr float bottomLine = 8.5f;
    constexpr float middleLine = 4.5f;

    // Joins all points into one open subpath; an empty list gives an empty path.
    juce::Path polyline (std::initializer_list<juce::Point<float>> points)
    {
        juce::Path path;
        auto first = true;

        for (const auto point : points)
        {
            if (first)
                path.startNewSubPath (point);
            else
                path.lineTo (point);

            first = false;
        }

        return path;
    }

    void addTooth (juce::Path& path, juce::Point<float> start, juce::Point<float> tip, juce::Point<float> end)
    {
        // Each tooth is a separate subpath, so it is not joined to the outline it sits on.
        path.startNewSubPath (start);
        path.lineTo (tip);
        path.lineTo (end);
    }

    // The saw's line from the top left to the bottom right, at x.
    float sawLine (float x)
    {
        // Maps x 0..28 to y 0.5..8.5: x 14 gives 4.5.
        return x / glyphWidth * 8.0f + topLine;
    }

    juce::Path makeGlyph (int wave)
    {
        switch (wave)
        {
            case 1:
                return polyline ({{0, topLine}, {14, topLine}, {14, bottomLine}, {28, bottomLine}});
            case 2:
                return polyline ({{0, bottomLine},
                                  {7, bottomLine},
                                  {7, topLine},
                                  {14, topLine},
                                  {14, bottomLine},
                                  {28, bottomLine}});
            case 3:
                return polyline ({{0, bottomLine},
                                  {4, bottomLine},
                                  {4, topLine},
                                  {10, topLine},
                                  {10, bottomLine},
                                  {18, bottomLine},
                                  {18, topLine},
                                  {24, topLine},
                                  {24, bottomLine},
                                  {28, bottomLine}});
            case 4:
            {
                auto path = polyline ({{0, bottomLine}, {4, bottomLine}});
                path.cubicTo ({8, bottomLine}, {8, topLine}, {14, topLine});
                path.cubicTo ({20, topLine}, {20, bottomLine}, {24, bottomLine});
                path.lineTo (28, bottomLine);
                return path;
            }
            case 5:
            {
                auto path = polyline ({{0, topLine}, {28, bottomLine}});

                for (auto i = 0; i < 7; ++i)
                {
                    const auto x = 4.0f * (float) i;
                    // Seven 4 unit teeth span the whole width; each tip takes the line's height at
                    // x + 4, half a tooth past its own x, so it sits slightly below the line.
                    addTooth (path, {x, sawLine (x)}, {x + 2, sawLine (x + 4)}, {x + 4, sawLine (x)});
                }

                return path;
            }
            case 6:
            {
                auto path = polyline ({{0, bottomLine}, {14, topLine}, {28, bottomLine}});

                for (auto i = 0; i < 7; ++i)
                {
                    const auto x = 4.0f * (float) i;
                    // Each tooth rises from the middle line to the triangle's height at the
                    // tooth's centre: the tooth at x 12 peaks at x 14, the apex, at y 0.5.
                    addTooth (path, {x, middleLine}, {x + 2, std::abs (x + 2 - 14) / 14 * 8 + topLine},
                              {x + 4, middleLine});
                }

                return path;
            }
            case 7:
            {
                auto path = polyline ({{0, bottomLine}, {8, topLine}, {20, topLine}, {28, bottomLine}});

                for (auto i = 0; i < 6; ++i)
                {
                    // Six teeth from x 2 to 26, each rising from the middle line to y 1.5.
                    const auto x = 4.0f * (float) i + 2;
                    addTooth (path, {x, middleLine}, {x + 2, 1.5f}, {x + 4, middleLine});
                }

                return path;
            }
            case 8:
                return polyline ({{0, topLine}, {10, topLine}, {10, bottomLine}, {28, bottomLine}});
            // Wave 0 and any unlisted index: a ramp from top left to bottom right, closed by a
            // vertical line back to the top.
            default:
                return polyline ({{0, topLine}, {28, bottomLine}, {28, topLine}});
        }
    }
} // namespace

WaveCell::WaveCell (int waveIndex)
    : juce::Button ({})
    , wave (waveIndex)
{
    // A click flips the toggle state that paintButton draws as lit.
    setClickingTogglesState (true);
    setTooltip (waveTooltip (wave));
    setSize (36, 28);
}

const juce::Path& WaveCell::glyphPath (int waveIndex)
{
    // Built on first use; a function-local static is initialised once, even with concurrent
    // callers.
    static const auto glyphs = []
    {
        std::array<juce::Path, numWaves> all;

        for (auto i = 0; i < numWaves; ++i)
            all[(size_t) i] = makeGlyph (i);

        return all;
    }();

    // A reference to the cached path: callers that transform it must copy it first.
    return glyphs[(size_t) (waveIndex >= 0 && waveIndex < numWaves ? waveIndex : 0)];
}

juce::String WaveCell::waveTooltip (int waveIndex)
{
    static constexpr std::array<const char*, numWaves> tooltips{
        "Sawtooth \xe2\x80\x94 bright, classic",
        "Square \xe2\x80\x94 hollow, woody",
        "Pulse \xe2\x80\x94 narrow, nasal",
        "Short pulse \xe2\x80\x94 thin, buzzy",
        "Half sine \xe2\x80\x94 soft, dark",
        "Resonant saw \xe2\x80\x94 vocal, formant-y",
        "Resonant triangle \xe2\x80\x94 chimey, glassy",
        "Resonant trapezoid \xe2\x80\x94 hollow formant",
        "Pulse-width modulation \xe2\x80\x94 band-limited rect, duty via PW knob",
    };

    if (waveIndex < 0 || waveIndex >= numWaves)
        return {};

    // The literals contain UTF-8 multibyte sequences, so they are converted with fromUTF8.
    return juce::String::fromUTF8 (tooltips[(size_t) waveIndex]);
}

void WaveCell::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto w = bounds.getWidth();
    const auto h = bounds.getHeight();
    const auto on = getToggleState();

    if (on)
    {
        cellLook::fillLit (g, bounds);
        g.setColour (palette::accentShade);
        // The half-pixel inset keeps the 1 pixel outline inside the bounds; jmax stops a cell
        // under 1 pixel from giving a negative size.
        g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 2.0f, 1.0f);
        g.fillRect (0.0f, 0.0f, w, 2.0f);
    }
    else if (shouldDrawButtonAsHighlighted)
    {
        // The hover wash shows only on an unlit cell.
        g.setColour (palette::hoverWash);
        g.fillRoundedRectangle (bounds, 2.0f);
    }

    cellLook::paintFocus (g, *this);

    const auto iw = juce::jmax (w - 4.0f, 0.0f);
    const auto ih = juce::jmax (h - 4.0f, 0.0f);
    // Fits the 28 by 9 box inside a 2 pixel inset, keeping its aspect: a 36 by 28 cell has a 32 by
    // 24 area, and the scale is min(24 / 9, 32 / 28), about 1.14.
    const auto scale = juce::jmin (ih / glyphHeight, iw / glyphWidth);
    // Puts the glyph's centre (14, 4.5) on the cell centre: for that cell x0 = 16 + 2 - 16 = 2 and
    // y0 is about 14 - 5.14 = 8.86.
    const auto x0 = iw / 2.0f + 2.0f - 14.0f * scale;
    const auto y0 = ih / 2.0f + 2.0f - 4.5f * scale;

    // auto copies the cached path, so the transform leaves the cache unchanged.
    auto glyph = glyphPath (wave);
    glyph.applyTransform (juce::AffineTransform (scale, 0.0f, x0, 0.0f, scale, y0));
    g.setColour (on || shouldDrawButtonAsHighlighted ? palette::textBright : palette::text);
    g.strokePath (glyph, juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace vantles::ui::widgets
