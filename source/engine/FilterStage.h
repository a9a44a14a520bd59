#pragma once

#include "engine/EqualPowerFade.h"
#include "engine/FastMaths.h"
#include "engine/FilterCoefficients.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace vantles::engine
{
/** The gains of a ladder's topology-preserving one-pole for prewarp g: 1 / (1 + g) and G = g / (1 + g) as g times
    that, kept from one cutoff change to the next. */
struct OnePoleGains
{
    static OnePoleGains ofPrewarp (float g) noexcept
    {
        const auto inverseOnePlusG = 1.0f / (1.0f + g);
        return { g * inverseOnePlusG, inverseOnePlusG };
    }

    float G = 0.0f;
    float inverseOnePlusG = 1.0f;
};

/** The resonant filter stage with its four models "moog", "tb303", "steiner" and "phase". Every model keeps its own
    rate and state, which persist while another model is selected; a model change fades with an equal-power crossfade.
    It filters one signal (float) or a left/right pair in lanes (Lanes), which share the settings. */
template <typename Sample>
struct BasicFilterStage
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

    /** The same with coefficients shared between the stages that run at one rate, computed once for all of them.
        Inline, so that a caller's loop keeps the states of a stage it runs in registers. */
    void setCutoff (CutoffCoefficients& shared) noexcept
    {
        // Only the running models are brought up to date; selecting another one refreshes it from phaseCutoff.
        phaseCutoff = clampFilterCutoff (shared.getHertz(), phaseSampleRate);
        updateCoefficients (model, shared);

        if (crossfadeRemaining > 0)
            updateCoefficients (previousModel, shared);
    }

    /** Brings one model's coefficients up to the shared cutoff. */
    void updateCoefficients (int modelIndex, CutoffCoefficients& shared) noexcept
    {
        switch (modelIndex)
        {
            case 0:
                moogG = ladderPrewarp (shared, moogSampleRate);
                moogOnePole = OnePoleGains::ofPrewarp (moogG);
                break;

            case 1:
                tb303G = ladderPrewarp (shared, tb303SampleRate);
                tb303OnePole = OnePoleGains::ofPrewarp (tb303G);
                tb303HighPassCoefficient = engine::tb303HighPassCoefficient (tb303SampleRate);
                break;

            case 2:
                steinerG = ladderPrewarp (shared, steinerSampleRate);
                steinerOnePoleG = steinerG / (1.0f + steinerG);
                break;

            case 3:
            {
                const auto phase = phaseSampleRate == shared.getSampleRate() ? shared.getPhase()
                                                                             : phaseAllpassCoefficients (shared.getHertz(), phaseSampleRate);
                phaseCutoff = phase.cutoff;
                phaseCoefficients = phase.allpass;
                break;
            }

            default:
                break;
        }
    }

    /** Sets every model's feedback from the resonance r (0..1). */
    void setResonance (float r) noexcept;

    /** Filters one sample with the current model, blending in from the previous one while a change fades. */
    Sample process (Sample x) noexcept
    {
        auto y = processModel (model, x);

        if (crossfadeRemaining > 0)
        {
            const auto gains = equalPowerFadeGains (crossfadeRemaining--, crossfadeLength);
            y = gains.previous * processModel (previousModel, x) + gains.current * y;
        }

        return y;
    }

    /** Runs one model on one sample, advancing only that model's state. */
    Sample processModel (int modelIndex, Sample x) noexcept
    {
        switch (modelIndex)
        {
            case 0: return processMoog (x);
            case 1: return processTb303 (x);
            case 2: return processSteiner (x);
            case 3: return processPhase (x);
            default: return x;
        }
    }

    int model = 0;
    int previousModel = 0;

    double moogSampleRate = 44100.0;
    float moogG = 0.0f;
    float moogK = 0.0f;
    OnePoleGains moogOnePole;
    std::array<Sample, 4> moogState {};

    double tb303SampleRate = 44100.0;
    float tb303G = 0.0f;
    float tb303K = 0.0f;
    OnePoleGains tb303OnePole;
    std::array<Sample, 4> tb303State {};
    Sample tb303HighPassState {};
    float tb303HighPassCoefficient = 0.0f;

    double steinerSampleRate = 44100.0;
    float steinerG = 0.0f;
    float steinerK = 0.0f;
    float steinerOnePoleG = 0.0f;
    std::array<Sample, 4> steinerState {};

    double phaseSampleRate = 44100.0;
    float phaseCutoff = 1000.0f;
    float phaseFeedback = 0.0f;
    Sample phaseLastOutput {};
    std::array<float, 6> phaseCoefficients {};
    std::array<Sample, 6> phaseState {};

    int crossfadeLength = 1;
    int crossfadeRemaining = 0;

private:
    static float ladderPrewarp (CutoffCoefficients& shared, double sampleRate) noexcept
    {
        return sampleRate == shared.getSampleRate() ? shared.getLadderPrewarp() : prewarpedCutoff (shared.getHertz(), sampleRate);
    }

    // Keeps decaying feedback states out of the denormal range, far below anything audible.
    static Sample flushTiny (Sample value) noexcept
    {
        return select (magnitude (value) < 1.0e-20f, Sample {}, value);
    }

    // The ladder's feedback point without the input's instantaneous share: (G^3 s1 + G^2 s2 + G s3 + s4) / (1 + g).
    static Sample ladderFeedbackEstimate (const std::array<Sample, 4>& s, OnePoleGains gains) noexcept
    {
        const auto G = gains.G;
        return (((G * s[0] + s[1]) * G + s[2]) * G + s[3]) * gains.inverseOnePlusG;
    }

    // Four topology-preserving one-pole low-passes in series; returns the last stage's output.
    static Sample runLadder (std::array<Sample, 4>& s, float G, Sample u) noexcept
    {
        for (auto& state : s)
        {
            const auto v = (u - state) * G;
            const auto y = v + state;
            state = flushTiny (y + v);
            u = y;
        }

        return u;
    }

    Sample processMoog (Sample x) noexcept
    {
        // Without resonance the ladder's input is exactly x: no feedback, and no gain to make up for it.
        if (moogK == 0.0f)
            return runLadder (moogState, moogOnePole.G, x);

        // The input gain makes up part of the passband level that the feedback takes away.
        const auto feedback = fastTanh (ladderFeedbackEstimate (moogState, moogOnePole));
        const auto u = (1.0f + 0.5f * moogK) * x - moogK * feedback;
        return runLadder (moogState, moogOnePole.G, u);
    }

    Sample processTb303 (Sample x) noexcept
    {
        const auto s = ladderFeedbackEstimate (tb303State, tb303OnePole);
        // Negative excursions saturate later, which makes the resonance asymmetric.
        const auto positive = s >= 0.0f;
        const auto t = tb303K != 0.0f ? fastTanh (select (positive, s, s / 0.85f)) : Sample {};
        const auto feedback = select (positive, t, 0.85f * t);
        const auto y4 = runLadder (tb303State, tb303OnePole.G, x - tb303K * feedback);

        tb303HighPassState = flushTiny (tb303HighPassState + (y4 - tb303HighPassState) * tb303HighPassCoefficient);
        return (y4 - 0.6f * tb303HighPassState) * 0.95f;
    }

    Sample processSteiner (Sample x) noexcept
    {
        const auto u = x - (steinerK != 0.0f ? steinerK * fastTanh (steinerState[3]) : Sample {});
        return 0.85f * runLadder (steinerState, steinerOnePoleG, u);
    }

    Sample processPhase (Sample x) noexcept
    {
        auto w = x - phaseFeedback * phaseLastOutput;

        for (std::size_t i = 0; i < phaseState.size(); ++i)
        {
            const auto a = phaseCoefficients[i];
            const auto y = phaseState[i] - a * w;
            phaseState[i] = flushTiny (w + a * y);
            w = y;
        }

        phaseLastOutput = flushTiny (w);
        return 0.5f * (x + w);
    }
};

using FilterStage = BasicFilterStage<float>;
using StereoFilterStage = BasicFilterStage<Lanes>;
} // namespace vantles::engine
