#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Painting shared by the segment and wave cells.
namespace vantles::ui::widgets::cellLook
{
/** Fills the cell as a lit (toggled-on) cell: brightened hairline, corner 2. */
void fillLit (juce::Graphics& g, juce::Rectangle<float> bounds);

/** The accent frame of a cell with the keyboard focus. */
void paintFocus (juce::Graphics& g, const juce::Component& cell);
} // namespace vantles::ui::widgets::cellLook
