#pragma once

#include "engine/Lanes.h"

namespace vantles::engine
{
/** Value of phase-distortion waveform `wave` (0..8) at `phase` (0..1) with DCW `amount` (clamped to 0..1);
    any other waveform index gives silence. */
float pdWaveform (int wave, float phase, float amount, float resonance) noexcept;

/** The same for the left and right oscillator of a pair, each lane as pdWaveform gives it for that lane's phase. */
Lanes pdWaveform (int wave, Lanes phase, Lanes amount, float resonance) noexcept;

/** Whether waveform `wave` is a cosine of a bent phase (all of them but "pwm"). */
inline bool waveHasCosine (int wave) noexcept
{
    return wave >= 0 && wave < 8;
}

/** The two halves of pdWaveform for a waveform that has a cosine, lane by lane: the phase in turns whose cosine it
    takes, and the value it makes of that cosine. pdWaveform is waveFromCosine (w, cos (2 pi waveCosineTurns (w, p,
    a, r)), p); split, two oscillator pairs can share one evaluation of the cosine. */
Lanes waveCosineTurns (int wave, Lanes phase, Lanes amount, float resonance) noexcept;
Lanes waveFromCosine (int wave, Lanes cosine, Lanes phase) noexcept;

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
} // namespace vantles::engine
