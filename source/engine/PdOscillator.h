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

    /** Whether this oscillator's next sample and state would be the same as those of `other`: same phase and
        settings, no drift and partners at the same point. The DCW envelopes are not compared (juce::ADSR keeps its
        state private); the engine drives the envelopes of a pair alike, so they stay equal. */
    bool isInStepWith (const PdOscillator& other) const noexcept
    {
        // The cheapest and most often different values first.
        return phase == other.phase && frequency == other.frequency && ! (driftAmount > 0.0f)
            && ! (other.driftAmount > 0.0f) && dcwAmount == other.dcwAmount && dcwDepth == other.dcwDepth
            && pendingSyncStep == other.pendingSyncStep && wave == other.wave
            && normalisationGain == other.normalisationGain && pulseWidth == other.pulseWidth
            && inverseSampleRate == other.inverseSampleRate && syncEnabled == other.syncEnabled
            && (! syncEnabled || partnersAtTheSamePoint (other));
    }

    /** Takes the state that `leader`, found in step with this oscillator, reached in its last nextSample. */
    void followStep (const PdOscillator& leader) noexcept
    {
        phase = leader.phase;
        increment = leader.increment;
        dcwEnvelope = leader.dcwEnvelope;
        wrapped = leader.wrapped;
        wrapFraction = leader.wrapFraction;
        pendingSyncStep = leader.pendingSyncStep;
        dcwAmount = leader.dcwAmount;
    }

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
    bool partnersAtTheSamePoint (const PdOscillator& other) const noexcept
    {
        return syncPartner != nullptr && other.syncPartner != nullptr && syncPartner->wrapped == other.syncPartner->wrapped
            && syncPartner->wrapFraction == other.syncPartner->wrapFraction;
    }

    float unscaledShapeAt (float phaseToRead) const noexcept;
    /** Restarts the cycle at `fraction` of this step, band-limiting the jump; `value` is this sample's output. */
    void restartWithin (float fraction, float& value) noexcept;
    /** Moves to `newPhase`, wrapped into 0..1, and records whether and where the cycle wrapped. */
    void advance (float newPhase) noexcept;
};
} // namespace vantles::engine
