#include "engine/FilterStage.h"

namespace vantles::engine
{
namespace
{
float ladderPrewarp (CutoffCoefficients& shared, double sampleRate) noexcept
{
    return sampleRate == shared.getSampleRate() ? shared.getLadderPrewarp()
                                                : prewarpedCutoff (shared.getHertz(), sampleRate);
}

template <typename Stage>
void updateModelCoefficients (Stage& stage, int modelIndex, CutoffCoefficients& shared) noexcept
{
    switch (modelIndex)
    {
        case 0:
            stage.moogG = ladderPrewarp (shared, stage.moogSampleRate);
            stage.moogOnePole = OnePoleGains::ofPrewarp (stage.moogG);
            break;

        case 1:
            stage.tb303G = ladderPrewarp (shared, stage.tb303SampleRate);
            stage.tb303OnePole = OnePoleGains::ofPrewarp (stage.tb303G);
            stage.tb303HighPassCoefficient = tb303HighPassCoefficient (stage.tb303SampleRate);
            break;

        case 2:
            stage.steinerG = ladderPrewarp (shared, stage.steinerSampleRate);
            stage.steinerOnePoleG = stage.steinerG / (1.0f + stage.steinerG);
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
template <typename Stage>
void refreshModelCoefficients (Stage& stage, int modelIndex) noexcept
{
    CutoffCoefficients last (stage.phaseCutoff, stage.phaseSampleRate);
    updateModelCoefficients (stage, modelIndex, last);
}

} // namespace

template <typename Sample>
void BasicFilterStage<Sample>::prepare (double sampleRate) noexcept
{
    moogSampleRate = tb303SampleRate = steinerSampleRate = phaseSampleRate = sampleRate;
    moogState = {};
    tb303State = {};
    tb303HighPassState = Sample {};
    steinerState = {};
    phaseLastOutput = Sample {};
    phaseState = {};
    crossfadeLength = fadeLengthSamples (sampleRate);
    crossfadeRemaining = 0;
}

template <typename Sample>
void BasicFilterStage<Sample>::selectModel (int m) noexcept
{
    if (m == model)
        return;

    previousModel = model;
    model = m;
    crossfadeRemaining = crossfadeLength;
    refreshModelCoefficients (*this, m);
}

template <typename Sample>
void BasicFilterStage<Sample>::jumpToModel (int m) noexcept
{
    model = m;
    previousModel = m;
    crossfadeRemaining = 0;
    refreshModelCoefficients (*this, m);
}

template <typename Sample>
void BasicFilterStage<Sample>::setCutoff (float hz) noexcept
{
    CutoffCoefficients shared (hz, moogSampleRate);
    setCutoff (shared);
}

template <typename Sample>
void BasicFilterStage<Sample>::setCutoff (CutoffCoefficients& shared) noexcept
{
    // Only the running models are brought up to date; selecting another one refreshes it from phaseCutoff.
    phaseCutoff = clampFilterCutoff (shared.getHertz(), phaseSampleRate);
    updateModelCoefficients (*this, model, shared);

    if (crossfadeRemaining > 0)
        updateModelCoefficients (*this, previousModel, shared);
}

template <typename Sample>
void BasicFilterStage<Sample>::setResonance (float r) noexcept
{
    moogK = 3.95f * r;
    tb303K = 4.2f * r;
    steinerK = 0.95f * r;
    phaseFeedback = 0.95f * r;
}

template struct BasicFilterStage<float>;
template struct BasicFilterStage<Lanes>;
} // namespace vantles::engine
