#pragma once

#include "ui/Fonts.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The frame, title and margins that every sound panel shares.
namespace vantles::ui::widgets::panelFrame
{
/** The margin between a panel's frame and its content, on every side. */
inline constexpr int margin = 8;

/** The frame less the margin on every side; never negative in size. */
juce::Rectangle<int> contentArea (juce::Rectangle<int> frame);

/** Fills the frame as a card with corner 4 and outlines it, 1 pixel inside its edge. */
void paintFrame (juce::Graphics& g, juce::Rectangle<int> frame);

/** Draws a title in the style, in the normal text colour, vertically centred and shortened with an ellipsis. */
void paintTitle (juce::Graphics& g, fonts::Style style, const juce::String& title, juce::Rectangle<int> area,
                 juce::Justification justification = juce::Justification::centredLeft);

/** Height of a title row above a panel's content. */
inline constexpr int titleRowHeight = 16;

/** Paints the frame over the whole bounds and the title in the top row of the content. */
void paintFrameWithTitleRow (juce::Graphics& g, juce::Rectangle<int> bounds, fonts::Style style,
                             const juce::String& title);

/** A child's bounds at its own size, centred in the slot, and cut to the slot where the slot is smaller. */
juce::Rectangle<int> centredIn (juce::Rectangle<int> slot, int width, int height);
} // namespace vantles::ui::widgets::panelFrame
