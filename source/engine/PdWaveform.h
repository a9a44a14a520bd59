#pragma once

#include "engine/Lanes.h"

namespace vantles::engine
{
/** Value of phase-distortion waveform `wave` (0..8) at `phase` (0..1) with DCW `amount` (clamped to 0..1);
    any other waveform index gives silence. */
float pdWaveform (int wave, float phase, float amount, float resonance) noexcept;

/** The same for the left and right oscillator of a pair, each lane as pdWaveform gives it for that lane's phase. */
Lanes pdWaveform (int wave, Lanes phase, Lanes amount, float resonance) noexcept;

/** pdWaveform over a run of samples, several at once: out[i] = pdWaveform (wave, phase[i], amount[i], resonance). */
void pdWaveformRun (int wave, const float* phase, const float* amount, float resonance, float* out, int count) noexcept;

/** sin (2 pi phase[i]) of a run of phases in turns, as fastSinOfTurns gives each. */
void sineOfTurnsRun (const float* phase, float* out, int count) noexcept;

/** The band-limited pulse of "pwm" over a run of samples (see bandLimitedPulse). */
void bandLimitedPulseRun (const float* phase, const float* increment, const float* pulseWidth, float* out, int count) noexcept;

/** One compiled copy of the three run kernels above. On x86-64 there are two, for the baseline processor and for one
    with AVX2 (eight lanes in one register); the functions above use the copy for the processor they run on. Both do
    the same arithmetic in every lane, so they give the same samples. */
struct RunKernels
{
    void (*waveform) (int wave, const float* phase, const float* amount, float resonance, float* out, int count) noexcept;
    void (*sineOfTurns) (const float* phase, float* out, int count) noexcept;
    void (*bandLimitedPulse) (const float* phase, const float* increment, const float* pulseWidth, float* out, int count) noexcept;
};

/** The copy every processor runs. */
const RunKernels& baselineRunKernels() noexcept;

/** The AVX2 copy, or nullptr where the build has none or the processor lacks AVX2. */
const RunKernels* wideRunKernels() noexcept;

/** Loudness gains that match every waveform's RMS at full DCW to the fully distorted saw, indexed by waveform. */
const float* waveNormalisationGains() noexcept;

/** Two-sample polynomial band-limited step residual at phase t for a phase step of dt (one value, or lane by lane). */
template <typename Value>
Value polyBlep (Value t, Value dt) noexcept
{
    const auto beforeEdge = t < dt;
    const auto x = select (beforeEdge, t, t - 1.0f) / dt;
    const auto residual = select (beforeEdge, 2.0f * x - x * x - 1.0f,
                                  select (t > 1.0f - dt, x * x + 2.0f * x + 1.0f, Value {}));
    return select (dt <= 0.0f, Value {}, residual);
}

/** The pulse of "pwm" at a phase for a phase step of `increment` (either way round) and a pulse width, offset by its
    own mean 2 pw - 1: each edge is a step of 2, so each takes the polyBLEP residual once, rising at phase 0 and
    falling at the width. */
template <typename Value, typename Width>
Value bandLimitedPulse (Value phase, Value increment, Width pulseWidth) noexcept
{
    const auto stepSize = magnitude (increment);
    const auto naive = select (phase < pulseWidth, Value {} + 1.0f, Value {} - 1.0f);
    const auto sinceFallingEdge = phase - pulseWidth;
    const auto fallingEdgePhase = select (sinceFallingEdge < 0.0f, sinceFallingEdge + 1.0f, sinceFallingEdge);
    return naive + (2.0f * pulseWidth - 1.0f) + polyBlep (phase, stepSize) - polyBlep (fallingEdgePhase, stepSize);
}
} // namespace vantles::engine
