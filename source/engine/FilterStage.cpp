#include "engine/FilterStage.h"

#include "engine/EqualPowerFade.h"
#include "engine/RoundedMaths.h"

#include <cmath>
#include <cstddef>

namespace vantles::engine
{
namespace
{
// Keeps decaying feedback states out of the denormal range, far below anything audible.
float flushTiny (float value) noexcept
{
    return std::abs (value) < 1.0e-20f ? 0.0f : value;
}

float ladderPrewarp (CutoffCoefficients& shared, double sampleRate) noexcept
{
    return sampleRate == shared.getSampleRate() ? shared.getLadderPrewarp()
                                                : prewarpedCutoff (shared.getHertz(), sampleRate);
}

void updateModelCoefficients (FilterStage& stage, int modelIndex, CutoffCoefficients& shared) noexcept
{
    switch (modelIndex)
    {
        case 0:
            stage.moogG = ladderPrewarp (shared, stage.moogSampleRate);
            break;

        case 1:
            stage.tb303G = ladderPrewarp (shared, stage.tb303SampleRate);
            stage.tb303HighPassCoefficient = tb303HighPassCoefficient (stage.tb303SampleRate);
            break;

        case 2:
            stage.steinerG = ladderPrewarp (shared, stage.steinerSampleRate);
            break;

        case 3:
        {
            const auto phase = stage.phaseSampleRate == shared.getSampleRate()
                                   ? shared.getPhase()
                                   : phaseAllpassCoefficients (shared.getHertz(), stage.phaseSampleRate);
            stage.phaseCutoff = phase.cutoff;
            stage.phaseCoefficients = phase.allpass;
            break;
        }

        default:
            break;
    }
}

// Gives a newly selected model the coefficients of the last cutoff, which phaseCutoff keeps for every model.
void refreshModelCoefficients (FilterStage& stage, int modelIndex) noexcept
{
    CutoffCoefficients last (stage.phaseCutoff, stage.phaseSampleRate);
    updateModelCoefficients (stage, modelIndex, last);
}

// The ladder's feedback point without the input's instantaneous share: (G^3 s1 + G^2 s2 + G s3 + s4) / (1 + g).
float ladderFeedbackEstimate (const std::array<float, 4>& s, float G, float inverseOnePlusG) noexcept
{
    return (((G * s[0] + s[1]) * G + s[2]) * G + s[3]) * inverseOnePlusG;
}

// Four topology-preserving one-pole low-passes in series; returns the last stage's output.
float runLadder (std::array<float, 4>& s, float G, float u) noexcept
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

float processMoog (FilterStage& f, float x) noexcept
{
    const auto inverseOnePlusG = 1.0f / (1.0f + f.moogG);
    const auto G = f.moogG * inverseOnePlusG;
    const auto feedback = roundedTanh (ladderFeedbackEstimate (f.moogState, G, inverseOnePlusG));
    // The input gain makes up part of the passband level that the feedback takes away.
    const auto u = (1.0f + 0.5f * f.moogK) * x - f.moogK * feedback;
    return runLadder (f.moogState, G, u);
}

float processTb303 (FilterStage& f, float x) noexcept
{
    const auto inverseOnePlusG = 1.0f / (1.0f + f.tb303G);
    const auto G = f.tb303G * inverseOnePlusG;
    const auto s = ladderFeedbackEstimate (f.tb303State, G, inverseOnePlusG);
    // Negative excursions saturate later, which makes the resonance asymmetric.
    const auto feedback = s >= 0.0f ? roundedTanh (s) : 0.85f * roundedTanh (s / 0.85f);
    const auto y4 = runLadder (f.tb303State, G, x - f.tb303K * feedback);

    f.tb303HighPassState = flushTiny (f.tb303HighPassState + (y4 - f.tb303HighPassState) * f.tb303HighPassCoefficient);
    return (y4 - 0.6f * f.tb303HighPassState) * 0.95f;
}

float processSteiner (FilterStage& f, float x) noexcept
{
    const auto G = f.steinerG / (1.0f + f.steinerG);
    const auto u = x - f.steinerK * roundedTanh (f.steinerState[3]);
    return 0.85f * runLadder (f.steinerState, G, u);
}

float processPhase (FilterStage& f, float x) noexcept
{
    auto w = x - f.phaseFeedback * f.phaseLastOutput;

    for (std::size_t i = 0; i < f.phaseState.size(); ++i)
    {
        const auto a = f.phaseCoefficients[i];
        const auto y = f.phaseState[i] - a * w;
        f.phaseState[i] = flushTiny (w + a * y);
        w = y;
    }

    f.phaseLastOutput = flushTiny (w);
    return 0.5f * (x + w);
}
} // namespace

void FilterStage::prepare (double sampleRate) noexcept
{
    moogSampleRate = tb303SampleRate = steinerSampleRate = phaseSampleRate = sampleRate;
    moogState = {};
    tb303State = {};
    tb303HighPassState = 0.0f;
    steinerState = {};
    phaseLastOutput = 0.0f;
    phaseState = {};
    crossfadeLength = fadeLengthSamples (sampleRate);
    crossfadeRemaining = 0;
}

void FilterStage::selectModel (int m) noexcept
{
    if (m == model)
        return;

    previousModel = model;
    model = m;
    crossfadeRemaining = crossfadeLength;
    refreshModelCoefficients (*this, m);
}

void FilterStage::jumpToModel (int m) noexcept
{
    model = m;
    previousModel = m;
    crossfadeRemaining = 0;
    refreshModelCoefficients (*this, m);
}

void FilterStage::setCutoff (float hz) noexcept
{
    CutoffCoefficients shared (hz, moogSampleRate);
    setCutoff (shared);
}

void FilterStage::setCutoff (CutoffCoefficients& shared) noexcept
{
    // Only the running models are brought up to date; selecting another one refreshes it from phaseCutoff.
    phaseCutoff = clampFilterCutoff (shared.getHertz(), phaseSampleRate);
    updateModelCoefficients (*this, model, shared);

    if (crossfadeRemaining > 0)
        updateModelCoefficients (*this, previousModel, shared);
}

void FilterStage::setResonance (float r) noexcept
{
    moogK = 3.95f * r;
    tb303K = 4.2f * r;
    steinerK = 0.95f * r;
    phaseFeedback = 0.95f * r;
}

float FilterStage::process (float x) noexcept
{
    auto y = processModel (model, x);

    if (crossfadeRemaining > 0)
    {
        const auto gains = equalPowerFadeGains (crossfadeRemaining--, crossfadeLength);
        y = gains.previous * processModel (previousModel, x) + gains.current * y;
    }

    return y;
}

float FilterStage::processModel (int modelIndex, float x) noexcept
{
    switch (modelIndex)
    {
        case 0: return processMoog (*this, x);
        case 1: return processTb303 (*this, x);
        case 2: return processSteiner (*this, x);
        case 3: return processPhase (*this, x);
        default: return x;
    }
}
} // namespace vantles::engine
