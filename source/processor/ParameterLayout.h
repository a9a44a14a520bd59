#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vantles
{
using ParameterList = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

/** A continuous range whose normalised middle lands on the geometric mean of its ends. */
juce::NormalisableRange<float> logRange (float min, float max);

/** The range of every envelope time, 0.001 to 4 seconds. */
juce::NormalisableRange<float> timeRange();

/** Appends the attack, decay, sustain and release parameters of one envelope. */
void addAdsrParameters (ParameterList& list, const juce::String& idPrefix, const juce::String& namePrefix,
                        float attack, float decay, float sustain, float release);
} // namespace vantles
