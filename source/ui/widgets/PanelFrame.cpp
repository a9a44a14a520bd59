/*
 * Shared geometry and painting for the sound panels: the margin-inset content area, the card
 * frame, the title text, and centring a child within a slot. paintFrameWithTitleRow combines the
 * frame with a title in the first row of the content.
 */
#include "ui/widgets/PanelFrame.h"

#include "ui/Palette.h"

namespace vantles::ui::widgets::panelFrame
{
juce::Rectangle<int> contentArea (juce::Rectangle<int> frame)
{
    // A 10 by 30 frame with an 8-pixel margin gives width 0, not -6, and height 14.
    return { frame.getX() + margin, frame.getY() + margin, juce::jmax (frame.getWidth() - 2 * margin, 0),
             juce::jmax (frame.getHeight() - 2 * margin, 0) };
}

void paintFrame (juce::Graphics& g, juce::Rectangle<int> frame)
{
    if (frame.isEmpty())
        return;

    const auto bounds = frame.toFloat();
    g.setColour (palette::card);
    g.fillRoundedRectangle (bounds, 4.0f);
    g.setColour (palette::textMuted);
    // Inset by half a pixel so that the 1-pixel stroke lands on whole pixels just inside the edge.
    g.drawRoundedRectangle (bounds.getX() + 0.5f, bounds.getY() + 0.5f, bounds.getWidth() - 1.0f,
                            bounds.getHeight() - 1.0f, 4.0f, 1.0f);
}

void paintTitle (juce::Graphics& g, fonts::Style style, const juce::String& title, juce::Rectangle<int> area,
                 juce::Justification justification)
{
    g.setColour (palette::text);
    g.setFont (fonts::makeFont (fonts::spec (style)));
    g.drawText (fonts::styledText (style, title), area,
                justification.getOnlyHorizontalFlags() | juce::Justification::verticallyCentred, true);
}

void paintFrameWithTitleRow (juce::Graphics& g, juce::Rectangle<int> bounds, fonts::Style style,
                             const juce::String& title)
{
    paintFrame (g, bounds);

    const auto content = contentArea (bounds);
    // A content area shorter than the title row cuts the title row to fit.
    paintTitle (g, style, title, content.withHeight (juce::jmin (titleRowHeight, content.getHeight())));
}

juce::Rectangle<int> centredIn (juce::Rectangle<int> slot, int width, int height)
{
    // A 24 by 32 cell in a 24 by 20 slot is centred first and then intersected with the slot,
    // which leaves 24 by 20.
    return slot.withSizeKeepingCentre (width, height).getIntersection (slot);
}
} // namespace vantles::ui::widgets::panelFrame
