/*
 * Test helper that tells whether a processor's parameters hold a factory preset's values. It skips
 * IDs the processor lacks and returns false when the document cannot be read.
 */
#pragma once

#include "presets/Catalogue.h"
#include "processor/VantlesAudioProcessor.h"

#include <cmath>

namespace vantles::test
{
/** True when every parameter the factory preset lists holds the preset's value. */
inline bool holdsPreset (VantlesAudioProcessor& processor, const juce::String& xml)
{
    const auto document = presets::factoryPresetDocument (xml);

    if (document == nullptr)
        return false;

    for (const auto* param : document->getChildWithTagNameIterator ("PARAM"))
    {
        const auto id = param->getStringAttribute ("id");
        auto* parameter = processor.apvts.getParameter (id);

        if (parameter == nullptr)
            continue;

        const auto value = (float) param->getDoubleAttribute ("value");
        // Going to normalised and back gives the value the parameter would store, clamped and
        // snapped to its range, so a preset value between two steps compares against the stored
        // step.
        const auto expected = parameter->convertFrom0to1 (parameter->convertTo0to1 (value));
        const auto actual = processor.apvts.getRawParameterValue (id)->load();

        // Relative tolerance of 1e-4 with a floor of 1: an expected 5000 allows 0.5, and an
        // expected 0.3 allows 1e-4.
        if (std::abs (actual - expected) > 1.0e-4f * juce::jmax (1.0f, std::abs (expected)))
            return false;
    }

    return true;
}
} // namespace vantles::test
