/*
 * Paints the lit fill and the keyboard-focus frame shared by the segment and wave cells.
 */
#include "ui/widgets/CellLook.h"

#include "ui/Palette.h"

namespace vantles::ui::widgets::cellLook
{
void fillLit (juce::Graphics& g, juce::Rectangle<float> bounds)
{
    g.setColour (palette::hairline.brighter (0.08f));
    g.fillRoundedRectangle (bounds, 2.0f);
}

void paintFocus (juce::Graphics& g, const juce::Component& cell)
{
    // Only focus on the cell itself counts; a focused child draws no frame.
    if (!cell.hasKeyboardFocus (false))
        return;

    g.setColour (palette::accent);
    g.drawRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (cell.getWidth() - 1, 0),
                            (float) juce::jmax (cell.getHeight() - 1, 0), 2.0f, 2.0f);
}
} // namespace vantles::ui::widgets::cellLook
