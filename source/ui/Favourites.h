#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace vantles::ui::views
{
/** Whether the settings mark the preset as a favourite; a missing key is not one. */
bool isFavourite (const juce::PropertiesFile& settings, const juce::String& presetId);

/** Writes the preset's favourite flag ("1" or "0") and saves the settings at once. */
void storeFavourite (juce::PropertiesFile& settings, const juce::String& presetId, bool favourite);
} // namespace vantles::ui::views
