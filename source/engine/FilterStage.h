#pragma once

#include "engine/FilterCoefficients.h"

#include <array>

namespace vantles::engine
{
/** The resonant filter stage with its four models "moog", "tb303", "steiner" and "phase". Every model keeps its own
    rate and state, which persist while another model is selected; a model change fades with an equal-power crossfade. */
struct FilterStage
{
    /** Clears every state and sets all four model rates to sampleRate, the rate the stage runs at (twice the host
        rate in the engine), and the fade to 5 ms at that rate. */
    void prepare (double sampleRate) noexcept;

    /** Fades to model m unless it is already current; a change during a fade restarts it from the current model. */
    void selectModel (int m) noexcept;

    /** Switches to model m at once with no fade, as a note-on does. */
    void jumpToModel (int m) noexcept;

    /** Sets the cutoff in Hz of the models that are running; a model selected later takes the same cutoff. */
    void setCutoff (float hz) noexcept;

    /** The same with coefficients shared between the stages that run at one rate, computed once for all of them. */
    void setCutoff (CutoffCoefficients& shared) noexcept;

    /** Sets every model's feedback from the resonance r (0..1). */
    void setResonance (float r) noexcept;

    /** Filters one sample with the current model, blending in from the previous one while a change fades. */
    float process (float x) noexcept;

    /** Runs one model on one sample, advancing only that model's state. */
    float processModel (int modelIndex, float x) noexcept;

    int model = 0;
    int previousModel = 0;

    double moogSampleRate = 44100.0;
    float moogG = 0.0f;
    float moogK = 0.0f;
    std::array<float, 4> moogState {};

    double tb303SampleRate = 44100.0;
    float tb303G = 0.0f;
    float tb303K = 0.0f;
    std::array<float, 4> tb303State {};
    float tb303HighPassState = 0.0f;
    float tb303HighPassCoefficient = 0.0f;

    double steinerSampleRate = 44100.0;
    float steinerG = 0.0f;
    float steinerK = 0.0f;
    std::array<float, 4> steinerState {};

    double phaseSampleRate = 44100.0;
    float phaseCutoff = 1000.0f;
    float phaseFeedback = 0.0f;
    float phaseLastOutput = 0.0f;
    std::array<float, 6> phaseCoefficients {};
    std::array<float, 6> phaseState {};

    int crossfadeLength = 1;
    int crossfadeRemaining = 0;
};
} // namespace vantles::engine
