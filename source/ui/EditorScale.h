#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's fixed design size and the four scale steps it is shown at.
namespace vantles::ui
{
/** The logical surface every part of the editor is laid out on. */
inline constexpr int designWidth = 1100;
inline constexpr int designHeight = 680;

/** The nearest scale step (0.75, 1.0, 1.25 or 1.5); midway between two steps gives the lower one, and a value that is
    not a number gives 0.75. */
float snapScale (float scale);

/** The scale step nearest to the mean of the width's and the height's scale against the design size. */
float scaleForSize (int width, int height);

/** The editor's size in pixels at a scale: the design size scaled, each side rounded to the nearest integer. */
juce::Rectangle<int> editorBoundsForScale (float scale);
} // namespace vantles::ui
