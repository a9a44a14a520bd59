#pragma once

#include "engine/Lanes.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>
#include <type_traits>

namespace vantles::engine
{
/** Samples of an oscillator stepped ahead of their values, which are then computed for the whole run at once: what
    each sample's waveform reads and what the sync takes from it, then the values. A pair's two sides are
    interleaved, left at 2n and right at 2n + 1. */
struct PdOscillatorRun
{
    /** The most samples a run holds, per side. */
    static constexpr int capacity = 128;

    using Values = std::array<float, 2 * capacity>;
    Values phase {}, amount {}, increment {}, pulseWidth {}, afterLastRestart {}, beforeThisRestart {}, value {};

    /** Whether afterLastRestart and beforeThisRestart hold the samples' sync corrections; where not, they are all
        zero and left unwritten (samples stepped without sync). */
    bool corrected = true;

    /** Whether the two sides of every sample read the same bits, so that they have the same value. */
    bool sidesAlike = false;
};

/** One phase-distortion oscillator with its own DCW envelope, random pitch drift, band-limited pulse and hard sync.
    The engine writes the public settings and calls nextSample once per oscillator sample.

    Value float is one oscillator; Value Lanes is the left and right oscillator of a pair in lanes, which share the
    waveform, the depths, the pulse width and the DCW envelope (the engine drives both sides' envelopes alike, so they
    are one), and each have their own frequency, phase and drift. A pair's sync partner is the other pair, left lane
    with left lane. */
template <typename Value>
struct BasicPdOscillator
{
    /** A comparison's result: bool for one oscillator, a lane mask for a pair. */
    using Mask = decltype (Value {} < Value {});
    /** Drift generator states, one per side. */
    using DriftState = std::conditional_t<std::is_same_v<Value, float>, std::uint64_t, std::array<std::uint64_t, 2>>;

    /** Sets the rate nextSample runs at and clears phase, drift and wrap state; the drift seed is left to the caller.
     */
    void prepare (double newSampleRate) noexcept;

    /** Advances the oscillator by one sample and returns its output: beginStep, then finishStep with the waveform
        at the phase. */
    Value nextSample() noexcept
    {
        beginStep();
        return finishStep (shapeAtPhase());
    }

    /** One sample as nextSample steps it, with its value left for valuesOf: sample n of the run. */
    void stepInto (PdOscillatorRun& run, int n) noexcept;

    /** The values of the first `count` samples of a run that stepInto filled, as nextSample would have returned them,
        computed several samples at once. */
    void valuesOf (PdOscillatorRun& run, int count) const noexcept;

    /** Moves a phase to newPhase, wrapped into 0..1, and records whether and where the cycle wrapped: the step of
        every sample that does not restart. */
    static void stepPhaseTo (Value newPhase, Value step, Value& stepped, Mask& hasWrapped, Value& fractionBeforeWrap) noexcept;

    /** The first part of a sample: the increment (with drift) and the DCW amount. */
    void beginStep() noexcept;

    /** The most DCW amount a phase step of this size keeps: high notes lose their distortion so the bent phase does
        not alias. */
    static Value pitchLimit (Value step) noexcept
    {
        return clampLanes (1.0f - 60.0f * magnitude (step), Value {}, Value {} + 1.0f);
    }

    /** The sample's waveform value at the phase before any gain (for "pwm" the band-limited pulse). */
    Value shapeAtPhase() const noexcept;

    /** What the sync subtracts from a sample's output, in this order: the second half of the band-limiting of the
        last restart, then the first half of this sample's own. Both are zero in a sample without them. */
    struct SyncCorrections
    {
        Value afterLastRestart {};
        Value beforeThisRestart {};
    };

    /** The rest of a sample but its value: the sync corrections, then the restart or the step of the phase. */
    SyncCorrections stepPhase() noexcept;

    /** The rest of a sample given its waveform value: the gain, the sync corrections, then the restart or the step
        of the phase. Returns the sample's output. */
    Value finishStep (Value shape) noexcept
    {
        const auto corrections = stepPhase();
        return (shape * normalisationGain - corrections.afterLastRestart) - corrections.beforeThisRestart;
    }

    float inverseSampleRate = 1.0f / 44100.0f;
    Value phase {};
    Value increment {};
    Value frequency {};
    float dcwDepth = 1.0f;
    float normalisationGain = 1.0f;
    int wave = 0;
    juce::ADSR dcwEnvelope; // its constructor already computes the rates of the default parameters
    DriftState driftState {};
    Value driftValue {};
    float driftCoefficient = 0.0f;
    float driftAmount = 0.0f;
    float pulseWidth = 0.5f;
    BasicPdOscillator* syncPartner = nullptr;
    bool syncEnabled = false;
    Mask wrapped {};
    Value wrapFraction {};
    Value pendingSyncStep {};
    Value dcwAmount {};

private:
    Value drawDrift() noexcept;
    /** The waveform's shapes of `length` samples from their phases, DCW amounts, increments and pulse widths. */
    void shapesOf (const float* phases, const float* amounts, const float* increments, const float* widths,
                   float* shapes, int length) const noexcept;
    Value unscaledShapeAt (Value phaseToRead) const noexcept;
    /** Restarts the cycle at `fraction` of this step where `restart` holds and returns what this sample's output
        loses to the band-limiting of the jump. The other sides take their usual step. */
    Value restartWithin (Mask restart, Value fraction) noexcept;
    /** Moves to `newPhase`, wrapped into 0..1, and records whether and where the cycle wrapped. */
    void advance (Value newPhase) noexcept;
};

// In the header, so that the loops that step sample by sample inline it.
template <typename Value>
void BasicPdOscillator<Value>::stepPhaseTo (Value newPhase, Value step, Value& stepped, Mask& hasWrapped,
                                            Value& fractionBeforeWrap) noexcept
{
    const Mask above = newPhase >= 1.0f;
    const Mask outside = above | (newPhase < 0.0f);

    // Either way round the cycle, the phase stays within 0..1.
    if (anyOf (outside))
    {
        const auto edge = select (above, Value {} + 1.0f, Value {});
        const auto fraction = clampLanes (1.0f - (newPhase - edge) / step, Value {}, Value {} + 1.0f);
        fractionBeforeWrap = select (outside & (step != 0.0f), fraction, Value {});
        const auto wrappedPhase = newPhase - floorLanes (newPhase);

        // Just below zero, the sum rounds up to a whole cycle.
        stepped = select (outside, select (wrappedPhase >= 1.0f, Value {}, wrappedPhase), newPhase);
        hasWrapped = outside;
    }
    else
    {
        stepped = newPhase;
        hasWrapped = Mask {};
        fractionBeforeWrap = Value {};
    }
}

using PdOscillator = BasicPdOscillator<float>;
using StereoPdOscillator = BasicPdOscillator<Lanes>;
} // namespace vantles::engine
