/*
 * Implements the filter stage's setup, model switching and the mapping of cutoff and resonance
 * onto each model's coefficients. setCutoff updates only the running models, so a switch first
 * recomputes the incoming model's coefficients from phaseCutoff, the last clamped cutoff. Both the
 * single-signal and the lane form are built here.
 */
#include "engine/FilterStage.h"

namespace vantles::engine
{
namespace
{
// Gives a newly selected model the coefficients of the last cutoff, which phaseCutoff keeps for every model.
template <typename Stage>
void refreshModelCoefficients (Stage& stage, int modelIndex) noexcept
{
    CutoffCoefficients last (stage.phaseCutoff, stage.phaseSampleRate);
    stage.updateCoefficients (modelIndex, last);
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
    // A zero remaining count means no fade is running, whatever the length.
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
    // A switch made mid-fade restarts the full fade instead of continuing the old one.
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
void BasicFilterStage<Sample>::setResonance (float r) noexcept
{
    // At r = 1 the feedback gains are 3.95 (moog), 4.2 (tb303), 0.95 (steiner) and 0.95 (phase);
    // at r = 0 every model runs without feedback.
    moogK = 3.95f * r;
    tb303K = 4.2f * r;
    steinerK = 0.95f * r;
    phaseFeedback = 0.95f * r;
}

template struct BasicFilterStage<float>;
template struct BasicFilterStage<Lanes>;
} // namespace vantles::engine
