#pragma once

namespace vantles::engine
{
/** The sub oscillator: a sine or a phase-distortion waveform without drift, envelope or band-limiting.
    The engine sets its rate, increment and DCW amount. */
struct SubOscillator
{
    /** Returns the value at the current phase, then advances the phase by one step. */
    float nextSample() noexcept;

    double sampleRate = 44100.0;
    float inverseSampleRate = 1.0f / 44100.0f;
    float phase = 0.0f;
    float increment = 0.0f;
    int pdMode = 0;
    int wave = 0;
    float dcwAmount = 0.0f;
};
} // namespace vantles::engine
