#pragma once

#include <juce_core/juce_core.h>

namespace vantles::ui::widgets
{
/** The modulation destination index (1 to 22) that is this parameter, or 0 when the parameter is no destination.
    "amp" and "pitch" have no parameter of their own and are never returned. */
int destinationIndexForParameter (const juce::String& paramId);
} // namespace vantles::ui::widgets
