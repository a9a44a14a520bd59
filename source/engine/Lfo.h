#pragma once

#include <cstdint>

namespace vantles::engine
{
/** The voice's low-frequency oscillator: free in Hz or synchronised to a tempo, with four shapes and a phase offset. */
struct Lfo
{
    /** The engine's prepare steps for the LFO: rate, phase, held value, increment and random seed. */
    void prepare (double newSampleRate) noexcept;

    /** Restarts the cycle at frac (newPhase); a sample-and-hold LFO draws a fresh value. */
    void resetPhase (float newPhase) noexcept;

    /** Applies the LFO parameters: the free rate in Hz (held within 0.001..200), the rate control's normalised
        position (which picks the sync division), the "lfo1Shape" index, the "lfo1Sync" switch and the phase in degrees.
     */
    void update (float newRateHz, float rateNormalised, int shapeIndex, bool sync, float phaseDegrees) noexcept;

    /** Recomputes the per-sample increment from the free rate, or from bpm and syncBeats when synchronised. */
    void updateIncrement() noexcept;

    /** Returns the value at the current phase (-1..1) and advances by one host sample. */
    float nextValue() noexcept;

    /** Advances by one host sample as nextValue does, without computing the value (for when nothing reads it). */
    void advance() noexcept
    {
        phase += increment;

        if (phase >= 1.0f)
            wrap();
    }

    double sampleRate = 44100.0;
    float inverseSampleRate = 1.0f / 44100.0f;
    float phase = 0.0f;
    float increment = 0.0f;
    float rateHz = 1.0f;
    float bpm = 120.0f;
    float phaseOffset = 0.0f;
    float sampleAndHoldValue = 0.0f;
    int shape = 0;
    float syncBeats = 0.5f;
    bool syncEnabled = false;
    std::uint64_t randomState = 0xC0FFEE;

private:
    void wrap() noexcept;
    void drawHeldValue() noexcept;
};
} // namespace vantles::engine
