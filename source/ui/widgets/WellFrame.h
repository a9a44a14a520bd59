#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vantles::ui::widgets
{
/** Paints the inset background of a display: the well colour with a one-pixel muted outline inside the bounds. */
void paintWellFrame (juce::Graphics& g, juce::Rectangle<int> bounds, float cornerRadius);
} // namespace vantles::ui::widgets
