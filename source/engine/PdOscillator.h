#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace vantles::engine
{
/** One phase-distortion oscillator with its own DCW envelope, random pitch drift, band-limited pulse and hard sync.
    The engine writes the public settings and calls nextSample once per oscillator sample. */
struct PdOscillator
{
    /** Sets the rate nextSample runs at and clears phase, drift and wrap state; the drift seed is left to the caller.
     */
    void prepare (double newSampleRate) noexcept;

    /** Advances the oscillator by one sample and returns its output. */
    float nextSample() noexcept;

    double sampleRate = 44100.0;
    float inverseSampleRate = 1.0f / 44100.0f;
    float phase = 0.0f;
    float increment = 0.0f;
    float frequency = 0.0f;
    float dcwDepth = 1.0f;
    float normalisationGain = 1.0f;
    int wave = 0;
    juce::ADSR dcwEnvelope; // its constructor already computes the rates of the default parameters
    std::uint64_t driftState = 24301;
    float driftValue = 0.0f;
    float driftCoefficient = 0.0f;
    float driftAmount = 0.0f;
    float pulseWidth = 0.5f;
    PdOscillator* syncPartner = nullptr;
    bool syncEnabled = false;
    bool wrapped = false;
    float wrapFraction = 0.0f;
    float pendingSyncStep = 0.0f;
    float dcwAmount = 0.0f;

private:
    float unscaledShapeAt (float phaseToRead) const noexcept;
};
} // namespace vantles::engine
