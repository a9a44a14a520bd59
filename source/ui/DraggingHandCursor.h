#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantles::ui
{
/** The 16 x 16 open hand that shows something can be dragged: transparent, black outline, white fill. */
juce::Image draggingHandImage();

/** The dragging-hand mouse cursor, hot spot (8, 7).

    JUCE's own DraggingHandCursor is this image too, but on Linux JUCE 7.0.5 decodes it from a GIF with a decoder that
    reads before its buffer, which stops the sanitizer builds; this one is built from pixels.
*/
juce::MouseCursor draggingHandCursor();
} // namespace vantles::ui
