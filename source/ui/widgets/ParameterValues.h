#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Reading and writing parameters the way every control does.
namespace vantles::ui::widgets::parameterValues
{
/** The plain value: the normalised value clamped to 0..1, converted through the range and snapped to a legal value. */
float plainValue (const juce::RangedAudioParameter& parameter);

/** The normalised form of a plain value, snapped to a legal value first. */
float normalisedValue (const juce::RangedAudioParameter& parameter, float plain);

/** Writes a normalised value, clamped to 0..1, as one complete host gesture. */
void setAsGesture (juce::RangedAudioParameter& parameter, float normalised);
} // namespace vantles::ui::widgets::parameterValues
