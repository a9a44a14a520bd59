#pragma once

namespace vantles::engine
{
/** Value of phase-distortion waveform `wave` (0..8) at `phase` (0..1) with DCW `amount` (clamped to 0..1);
    any other waveform index gives silence. */
float pdWaveform (int wave, float phase, float amount, float resonance) noexcept;

/** Loudness gains that match every waveform's RMS at full DCW to the fully distorted saw, indexed by waveform. */
const float* waveNormalisationGains() noexcept;

/** Two-sample polynomial band-limited step residual at phase t for a phase step of dt. */
inline float polyBlep (float t, float dt) noexcept
{
    if (dt <= 0.0f)
        return 0.0f;

    if (t < dt)
    {
        const auto x = t / dt;
        return 2.0f * x - x * x - 1.0f;
    }

    if (t > 1.0f - dt)
    {
        const auto x = (t - 1.0f) / dt;
        return x * x + 2.0f * x + 1.0f;
    }

    return 0.0f;
}
} // namespace vantles::engine
