/*
 * Paints a display's inset background: a rounded fill in the well colour, then a one-pixel muted
 * outline.
 */
#include "ui/widgets/WellFrame.h"

#include "ui/Palette.h"

#include <algorithm>

namespace vantles::ui::widgets
{
void paintWellFrame (juce::Graphics& g, juce::Rectangle<int> bounds, float cornerRadius)
{
    const auto area = bounds.toFloat();
    g.setColour (palette::well);
    g.fillRoundedRectangle (area, cornerRadius);
    g.setColour (palette::textMuted);
    // The half-pixel inset centres the stroke on the edge pixels, and the clamp stops sizes under
    // one pixel going negative.
    g.drawRoundedRectangle ({ area.getX() + 0.5f, area.getY() + 0.5f, std::max (area.getWidth() - 1.0f, 0.0f),
                              std::max (area.getHeight() - 1.0f, 0.0f) },
                            cornerRadius, 1.0f);
}
} // namespace vantles::ui::widgets
