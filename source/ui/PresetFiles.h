#pragma once

#include <juce_core/juce_core.h>

// Where user presets live and how a preset name becomes a file name.
namespace vantles::ui
{
/** The folder "User" in the product's folder of the user's application data; not created here. */
juce::File userPresetFolder();

/** A file name (without extension) for a preset name: trimmed, "preset" when blank, and every character that is
    not a letter, a digit, a space, "-", "." or "_" replaced by "_". */
juce::String sanitisePresetFileName (const juce::String& name);
} // namespace vantles::ui
