#include "engine/VoiceEngine.h"

#include "engine/EqualPowerFade.h"
#include "engine/FastMaths.h"
#include "engine/FilterCoefficients.h"
#include "engine/RawParameterValues.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vantles::engine
{
namespace
{
constexpr float inverse127 = 0.007874016f;

float frac (float x) noexcept
{
    return x - std::floor (x);
}

/** Sub weights (before the drive, after the filter) of a sub routing. */
std::pair<float, float> subWeights (int routing) noexcept
{
    return routing == 1 ? std::pair { 0.0f, 1.0f } : std::pair { 1.0f, 0.0f };
}

Lanes driveBlend (StereoDriveStage& stage, Lanes x, float mix, float makeup) noexcept
{
    return x + mix * (makeup * stage.process (x) - x);
}

Lanes filterBlend (StereoFilterStage& stage, Lanes x, float mix) noexcept
{
    return x + mix * (stage.process (x) - x);
}

/** Moves a releasing envelope to a new sample rate: the level it reached falls to 0 in what is left of its release
    time, as it would have at the old rate. */
void continueRelease (juce::ADSR& envelope, double newSampleRate, double releasedSeconds) noexcept
{
    if (! envelope.isActive())
        return;

    // noteOff takes its rate from the level reached over the whole release time at the envelope's sample rate; with
    // that rate scaled by the share of the release still to come, the level falls as fast per second as before.
    // Never below one sample's share, so that a release already over ends at the next sample.
    const auto releaseSeconds = static_cast<double> (envelope.getParameters().release);
    jassert (releaseSeconds > 0.0); // a release of 0 left the envelope idle
    const auto share = std::max (1.0 - releasedSeconds / releaseSeconds, 1.0 / (releaseSeconds * newSampleRate));
    envelope.setSampleRate (newSampleRate * share);
    envelope.noteOff();
    envelope.setSampleRate (newSampleRate);
}
} // namespace

VoiceEngine::VoiceEngine (juce::AudioProcessorValueTreeState& parameterState)
    : parameters (&parameterState)
{
    const auto find = [&parameterState] (const juce::String& id) { return findRawParameter (parameterState, id); };

    auto& p = voiceParameters;
    p.osc1Wave = find ("osc1Wave");
    p.osc2Wave = find ("osc2Wave");
    p.osc1Level = find ("osc1Level");
    p.osc2Level = find ("osc2Level");
    p.osc1DcwDepth = find ("osc1DcwDepth");
    p.osc2DcwDepth = find ("osc2DcwDepth");
    p.osc1PulseWidth = find ("osc1PulseWidth");
    p.osc2PulseWidth = find ("osc2PulseWidth");
    p.syncOsc1 = find ("syncOsc1");
    p.syncOsc2 = find ("syncOsc2");
    p.osc2Detune = find ("osc2Detune");
    p.osc2DetuneHz = find ("osc2DetuneHz");
    p.detuneMode = find ("detuneMode");
    p.osc2PhaseOffset = find ("osc2PhaseOffset");
    p.oscDrift = find ("oscDrift");
    p.subMode = find ("subMode");
    p.subWave = find ("subWave");
    p.subDcwDepth = find ("subDcwDepth");
    p.subLevel = find ("subLevel");
    p.subRouting = find ("subRouting");
    p.noiseLevel = find ("noiseLevel");
    p.noiseColour = find ("noiseColour");
    p.noiseRouting = find ("noiseRouting");
    p.mode = find ("mode");
    p.driveEnabled = find ("driveEnabled");
    p.drive = find ("drive");
    p.velToDrive = find ("velToDrive");
    p.driveGain = find ("driveGain");
    p.driveMode = find ("driveMode");
    p.drivePosition = find ("drivePosition");
    p.filterEnabled = find ("filterEnabled");
    p.filterCutoff = find ("filterCutoff");
    p.filterReso = find ("filterReso");
    p.filterEnvAmount = find ("filterEnvAmount");
    p.velToFilterEnv = find ("velToFilterEnv");
    p.filterModel = find ("filterModel");
    p.glideTime = find ("glideTime");
    p.phaseMode = find ("phaseMode");
    p.stereoMode = find ("stereoMode");
    p.octave = find ("octave");
    p.outputGain = find ("outputGain");
    p.lfo1Rate = find ("lfo1Rate");
    p.lfo1Depth = find ("lfo1Depth");
    p.lfo1Phase = find ("lfo1Phase");
    p.lfo1Retrig = find ("lfo1Retrig");

    for (int i = 0; i < 4; ++i)
    {
        const auto slot = juce::String (i + 1);
        auto& s = slotParameters[static_cast<size_t> (i)];
        s.source = find ("mod" + slot + "Source");
        s.destination = find ("mod" + slot + "Dest");
        s.amount = find ("mod" + slot + "Amount");
        s.curve = find ("matrix" + slot + "Curve");
    }

    const char* envelopePrefixes[] = { "amp", "filter", "osc1Dcw", "osc2Dcw" };

    for (size_t i = 0; i < envelopeParameters.size(); ++i)
    {
        const juce::String prefix (envelopePrefixes[i]);
        auto& e = envelopeParameters[i];
        e.attack = find (prefix + "Attack");
        e.decay = find (prefix + "Decay");
        e.sustain = find (prefix + "Sustain");
        e.release = find (prefix + "Release");
    }

    lfoShapeParameter = find ("lfo1Shape");
    lfoSyncParameter = find ("lfo1Sync");
    autoMakeupParameter = find ("driveAutoMakeup");
}

void VoiceEngine::prepare (double newSampleRate, int maximumBlockSize)
{
    sampleRate = newSampleRate;
    const auto oversampledRate = 2.0 * newSampleRate;
    const auto capacity = std::max (64, maximumBlockSize);

    for (auto* osc : { &osc1, &osc2 })
        osc->prepare (oversampledRate);

    sub.inverseSampleRate = oversampledRate > 0.0 ? 1.0f / static_cast<float> (oversampledRate) : 0.0f;
    sub.phase = 0.0f;
    sub.increment = 0.0f;

    osc1.driftState = { 0xA1A1A1A1, 0xA2A2A2A2 };
    osc2.driftState = { 0xB1B1B1B1, 0xB2B2B2B2 };

    for (auto* stage : { &drive, &driveAlt })
        stage->prepare (oversampledRate);

    for (auto* stage : { &filter, &filterAlt })
        stage->prepare (oversampledRate);

    const auto fadeLength = std::max (1, static_cast<int> (oversampledRate * 0.005 + 0.5));

    positionFadeLength = fadeLength;
    routingFadeLength = fadeLength;
    positionFadeRemaining = 0;
    routingFadeRemaining = 0;

    constexpr auto leftSeed = StereoNoiseSource::leftSeed, rightSeed = StereoNoiseSource::rightSeed;
    noise.prepare (newSampleRate, NoiseStateLanes { leftSeed, rightSeed, leftSeed, rightSeed });

    osc1.syncPartner = &osc2;
    osc2.syncPartner = &osc1;

    mixDcBlocker.prepare (oversampledRate, 30.0f);
    outputDcBlocker.prepare (newSampleRate, 10.0f);

    for (auto* envelope : { &ampEnvelope, &filterEnvelope, &dcw1Envelope, &dcw2Envelope })
        envelope->setSampleRate (newSampleRate);

    // The next block start gives the envelopes their rates at the new sample rate, but not a released voice's, which
    // keep the rates their releases began with, per sample.
    if (released)
    {
        for (auto* envelope : { &ampEnvelope, &filterEnvelope, &dcw1Envelope, &dcw2Envelope })
            continueRelease (*envelope, newSampleRate, releasedSeconds);

        for (auto* envelope : { &osc1.dcwEnvelope, &osc2.dcwEnvelope })
            continueRelease (*envelope, oversampledRate, releasedSeconds);
    }

    lfo.prepare (newSampleRate);

    downsampler.reset();

    gainPerSample.assign (static_cast<size_t> (capacity), 0.0f);
    noisePost.assign (static_cast<size_t> (capacity), Lanes {});

    for (auto* values : { &mixed, &subPost })
        values->assign (2 * static_cast<size_t> (capacity), Lanes {});

    controlFrames.assign (static_cast<size_t> (capacity), ControlValues {});

    fadeInLength = std::max (1, static_cast<int> (newSampleRate * 0.0015 + 0.5));
    fadeInRemaining = 0;

    if (auto* rate = parameters->getParameter ("lfo1Rate"))
        lfoRateRange = rate->getNormalisableRange();

    if (auto* output = parameters->getParameter ("outputGain"))
    {
        const auto& range = output->getNormalisableRange();
        outputLevelLimits = { decibelsToGain (range.start), decibelsToGain (range.end) };
    }

    rateNormalisation = {};
    lastLfoArguments = {};
    appliedCutoffHz = std::numeric_limits<float>::quiet_NaN();

    const auto rampSteps = static_cast<int> (std::floor (newSampleRate * 0.005));
    smoothed.forEach ([rampSteps] (auto& smoother) { smoother.reset (rampSteps); });
    velocitySource.reset (rampSteps);
    readParameters();
    readModSlots();
    snapSmoothers();

    updateLfo (smoothed.lfoRate.getCurrentValue(), smoothed.lfoRate.getCurrentValue(), smoothed.lfoPhase.getCurrentValue());
}

void VoiceEngine::render (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept
{
    jassert (startSample >= 0 && startSample + numSamples <= buffer.getNumSamples());
    numSamples = std::min (numSamples, buffer.getNumSamples() - startSample);

    // Requests longer than the prepared block are rendered in pieces that fit the work buffers.
    const auto capacity = static_cast<int> (gainPerSample.size());

    if (capacity == 0 || startSample < 0)
        return;

    juce::ScopedNoDenormals noDenormals;

    while (numSamples > 0 && ampEnvelope.isActive())
    {
        const auto count = std::min (numSamples, capacity);
        renderBlock (buffer, startSample, count);
        startSample += count;
        numSamples -= count;
    }
}

void VoiceEngine::renderBlock (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept
{
    readParameters();
    readModSlots();
    applyEnvelopeParameters();

    if (lastNote >= 0)
    {
        targetPitch = shiftedPitch (lastNote);
        keyValue = targetPitch * inverse127;
        updateGlide();
    }

    applyBlockChoices();

    lfo.bpm = tempoBpm > 0.0f ? tempoBpm : 120.0f;

    if (lfo.syncEnabled)
        lfo.updateIncrement();

    updateLfo (smoothed.lfoRate.getCurrentValue(), smoothed.lfoRate.getCurrentValue(), smoothed.lfoPhase.getCurrentValue());

    const auto& p = voiceParameters;
    switches.ring = readIndex (p.mode) == 1;
    switches.detuneInHz = readIndex (p.detuneMode) == 1;
    switches.monoDetune = readIndex (p.stereoMode) == 1;
    switches.autoMakeup = readRaw (autoMakeupParameter) > 0.5f;

    // Three passes over the block, each a loop the processor can run ahead in: the control values of every host
    // sample, then the sources into the oversampled buffers, then the drive and filter stages in place.
    controlSteps (numSamples);

    for (int start = 0; start < numSamples; start += sourceChunkLength)
        renderSources (start, std::min (sourceChunkLength, numSamples - start));

    runStages (numSamples);

    control = controlFrames[static_cast<size_t> (numSamples - 1)];

    // The fade-in after a silence scales the first gains.
    const auto fading = std::min (fadeInRemaining, numSamples);

    for (size_t j = 0; j < static_cast<size_t> (fading); ++j, --fadeInRemaining)
        gainPerSample[j] *= 1.0f - static_cast<float> (fadeInRemaining) / static_cast<float> (fadeInLength);

    // Down to the host rate, with the noise's after-filter share, DC-blocked, at each sample's gain. The DC blocker
    // is copied, so that its memories stay in registers over the block.
    auto blocker = outputDcBlocker;
    const auto numChannels = buffer.getNumChannels();
    auto* left = numChannels >= 1 ? buffer.getWritePointer (0, startSample) : nullptr;
    auto* right = numChannels >= 2 ? buffer.getWritePointer (1, startSample) : nullptr;

    downsampler.process (mixed.data(), numSamples, [&] (int j, Lanes x)
    {
        const auto jj = static_cast<size_t> (j);
        const auto y = blocker.process (x + noisePost[jj]);
        const auto g = gainPerSample[jj];

        if (right != nullptr)
        {
            left[j] += g * y[leftLane];
            right[j] += g * y[rightLane];
        }
        else if (left != nullptr)
        {
            left[j] += (y[leftLane] + y[rightLane]) * 0.7071068f * g;
        }
    });

    outputDcBlocker = blocker;
    buffer.setNotClear();

    if (released)
        releasedSeconds += numSamples / sampleRate;

    for (auto* smoother : { &smoothed.filterAttack, &smoothed.filterDecay, &smoothed.filterSustain, &smoothed.filterRelease })
        smoother->skip (numSamples);
}

void VoiceEngine::renderSources (int start, int numSamples) noexcept
{
    // The noise in the order the voice draws it: each host sample's post-filter share, then the pre-filter share of
    // its two oversampled samples. Noise that every host sample of the chunk silences adds exactly nothing, so then
    // only its generator moves on.
    const auto* frames = &controlFrames[static_cast<size_t> (start)];

    if (std::all_of (frames, frames + numSamples, [] (const ControlValues& c) { return c.noisePre == 0.0f && c.noisePost == 0.0f; }))
    {
        noise.skip (3 * numSamples);
        std::fill_n (noiseDraws.begin(), 3 * numSamples, Lanes {});
    }
    else
    {
        noise.nextSamples (noiseDraws.data(), 3 * numSamples);
    }

    // The oscillators and the sub step sample by sample (the sync reads the partner's last step), then their
    // waveforms are computed for all the samples at once.
    if (oscillatorsStepAlone (start, numSamples))
    {
        stepOscillatorsTogether (start, numSamples);
    }
    else
    {
        for (int j = 0; j < numSamples; ++j)
        {
            applySourceControl (controlFrames[static_cast<size_t> (start + j)]);

            for (int n = 2 * j; n < 2 * j + 2; ++n)
            {
                osc1.stepInto (osc1Run, n);
                osc2.stepInto (osc2Run, n);
                sub.stepInto (subRun.phase[static_cast<size_t> (n)], subRun.amount[static_cast<size_t> (n)]);
            }
        }
    }

    osc1.valuesOf (osc1Run, 2 * numSamples);
    osc2.valuesOf (osc2Run, 2 * numSamples);
    sub.valuesOf (subRun.phase.data(), subRun.amount.data(), subRun.value.data(), 2 * numSamples);

    // Both oversampled samples of a host sample side by side: left and right of the first, then of the second. On
    // copies, the DC blocker's memories and the fade's count stay in registers through the loop.
    auto dcBlocker = mixDcBlocker;
    auto fadeRemaining = routingFadeRemaining;
    const auto ring = switches.ring;
    const auto [routedU, routedT] = subWeights (subRouting);
    const auto [previousU, previousT] = subWeights (previousSubRouting);

    for (int j = 0; j < numSamples; ++j)
    {
        const auto jj = static_cast<size_t> (j);
        const auto& c = controlFrames[static_cast<size_t> (start + j)];
        noisePost[static_cast<size_t> (start + j)] = noiseDraws[3 * jj] * c.noisePost;

        const auto n = joinPairs (noiseDraws[3 * jj + 1], noiseDraws[3 * jj + 2]);
        const auto o1 = loadLanes<Lanes> (&osc1Run.value[4 * jj]);
        const auto o2 = loadLanes<Lanes> (&osc2Run.value[4 * jj]);
        const auto m =
            n * c.noisePre + (ring ? (o1 * c.osc1Gain) * (o2 * c.osc2Gain) : o1 * c.osc1Gain + o2 * c.osc2Gain);

        for (int k = 0; k < 2; ++k)
        {
            const auto d = dcBlocker.process (k == 0 ? firstPair (m) : secondPair (m));
            const auto s = broadcast (subRun.value[2 * jj + static_cast<size_t> (k)] * c.subGain);
            auto u = routedU, t = routedT;

            if (fadeRemaining > 0)
            {
                const auto fade = equalPowerFadeGains (fadeRemaining--, routingFadeLength);
                u = fade.previous * previousU + fade.current * u;
                t = fade.previous * previousT + fade.current * t;
            }

            const auto index = static_cast<size_t> (2 * (start + j) + k);
            mixed[index] = d + u * s;
            subPost[index] = t * s;
        }
    }

    mixDcBlocker = dcBlocker;
    routingFadeRemaining = fadeRemaining;
}

bool VoiceEngine::oscillatorsStepAlone (int start, int numSamples) const noexcept
{
    const auto* first = &controlFrames[static_cast<size_t> (start)];
    const auto drifts = std::any_of (first, first + numSamples, [] (const ControlValues& c) { return c.drift > 0.0f; });
    return ! (drifts || osc1.syncEnabled || osc2.syncEnabled || anyOf (osc1.pendingSyncStep != 0.0f)
              || anyOf (osc2.pendingSyncStep != 0.0f));
}

void VoiceEngine::stepOscillatorsTogether (int start, int numSamples) noexcept
{
    // Without sync or drift a step is the increment, the DCW amount and the step of the phase, as stepInto takes
    // them: here with both pairs in the lanes of one register, oscillator 1's left and right side in lanes 0 and 1
    // and oscillator 2's in lanes 2 and 3, and the sync corrections all zero.
    const auto joinMasks = [] (LaneMask a, LaneMask b) { return (LaneMask) joinPairs ((Lanes) a, (Lanes) b); };
    const auto inverseRate = joinPairs (broadcast (osc1.inverseSampleRate), broadcast (osc2.inverseSampleRate));
    auto phase = joinPairs (osc1.phase, osc2.phase);
    auto increment = joinPairs (osc1.increment, osc2.increment);
    auto amount = joinPairs (osc1.dcwAmount, osc2.dcwAmount);
    auto wrapped = joinMasks (osc1.wrapped, osc2.wrapped);
    auto wrapFraction = joinPairs (osc1.wrapFraction, osc2.wrapFraction);

    // A pair's sides that start at the same phase and step by the same increments stay alike through the chunk.
    const auto* frames = &controlFrames[static_cast<size_t> (start)];
    osc1Run.corrected = false;
    osc2Run.corrected = false;
    osc1Run.sidesAlike = sameBits (osc1.phase[leftLane], osc1.phase[rightLane]);
    osc2Run.sidesAlike =
        sameBits (osc2.phase[leftLane], osc2.phase[rightLane])
        && std::all_of (frames, frames + numSamples,
                        [&] (const ControlValues& c) { return sameBits (c.osc2LeftFrequency, c.osc2RightFrequency); });

    // The DCW envelopes' levels of the chunk first, stepped side by side on copies whose state stays in registers;
    // the sub also steps on a copy. A host sample reads its two levels of each as four lanes, the last one two past
    // the end.
    std::array<float, PdOscillatorRun::capacity + 2> levels1, levels2;
    const auto numSteps = static_cast<size_t> (2 * numSamples);
    auto envelope1 = osc1.dcwEnvelope, envelope2 = osc2.dcwEnvelope;

    for (size_t n = 0; n < numSteps; ++n)
    {
        levels1[n] = envelope1.getNextSample();
        levels2[n] = envelope2.getNextSample();
    }

    levels1[numSteps] = levels1[numSteps + 1] = levels2[numSteps] = levels2[numSteps + 1] = 0.0f;
    osc1.dcwEnvelope = envelope1;
    osc2.dcwEnvelope = envelope2;
    auto subOscillator = sub;

    for (int j = 0; j < numSamples; ++j)
    {
        const auto jj = static_cast<size_t> (j);
        const auto& c = controlFrames[static_cast<size_t> (start + j)];
        subOscillator.increment = c.subIncrement;
        subOscillator.dcwAmount = c.subDcw;
        increment = Lanes { c.frequency, c.frequency, c.osc2LeftFrequency, c.osc2RightFrequency } * inverseRate;
        const auto dcwLimit = StereoPdOscillator::pitchLimit (increment);
        Lanes phases[2], amounts[2];

        // Both steps' envelopes of both oscillators: oscillator 1's in lanes 0 and 1, oscillator 2's in 2 and 3.
        const auto depths = Lanes { c.osc1Dcw, c.osc1Dcw, c.osc2Dcw, c.osc2Dcw };
        const auto levels = joinPairs (loadLanes<Lanes> (&levels1[2 * jj]), loadLanes<Lanes> (&levels2[2 * jj]));
        const auto envelopes = clampLanes (levels * depths, Lanes {}, Lanes {} + 1.0f);

        for (size_t k = 0; k < 2; ++k)
        {
            const auto n = 2 * jj + k;
            const auto envelope = k == 0 ? __builtin_shufflevector (envelopes, envelopes, 0, 0, 2, 2)
                                         : __builtin_shufflevector (envelopes, envelopes, 1, 1, 3, 3);
            amount = minimum (dcwLimit, envelope);
            phases[k] = phase;
            amounts[k] = amount;
            StereoPdOscillator::stepPhaseTo (phase + increment, increment, phase, wrapped, wrapFraction);
            subOscillator.stepInto (subRun.phase[n], subRun.amount[n]);
        }

        // The host sample's two steps of each pair, side by side as the runs hold them.
        const auto at = 4 * jj;
        storeLanes (&osc1Run.phase[at], joinPairs (phases[0], phases[1]));
        storeLanes (&osc2Run.phase[at], joinSecondPairs (phases[0], phases[1]));
        storeLanes (&osc1Run.amount[at], joinPairs (amounts[0], amounts[1]));
        storeLanes (&osc2Run.amount[at], joinSecondPairs (amounts[0], amounts[1]));
        storeLanes (&osc1Run.increment[at], firstPair (increment));
        storeLanes (&osc2Run.increment[at], secondPair (increment));
        storeLanes (&osc1Run.pulseWidth[at], broadcast (c.osc1PulseWidth));
        storeLanes (&osc2Run.pulseWidth[at], broadcast (c.osc2PulseWidth));
    }

    sub = subOscillator;
    applySourceControl (controlFrames[static_cast<size_t> (start + numSamples - 1)]);
    osc1.phase = firstPair (phase);
    osc2.phase = secondPair (phase);
    osc1.increment = firstPair (increment);
    osc2.increment = secondPair (increment);
    osc1.dcwAmount = firstPair (amount);
    osc2.dcwAmount = secondPair (amount);
    osc1.wrapped = (LaneMask) firstPair ((Lanes) wrapped);
    osc2.wrapped = (LaneMask) secondPair ((Lanes) wrapped);
    osc1.wrapFraction = firstPair (wrapFraction);
    osc2.wrapFraction = secondPair (wrapFraction);
}

void VoiceEngine::applySourceControl (const ControlValues& c) noexcept
{
    osc1.frequency = broadcast (c.frequency);
    osc2.frequency = stereo (c.osc2LeftFrequency, c.osc2RightFrequency);
    sub.increment = c.subIncrement;

    osc1.dcwDepth = c.osc1Dcw;
    osc2.dcwDepth = c.osc2Dcw;
    osc1.driftAmount = c.drift;
    osc2.driftAmount = c.drift;
    sub.dcwAmount = c.subDcw;
    osc1.pulseWidth = c.osc1PulseWidth;
    osc2.pulseWidth = c.osc2PulseWidth;
}

void VoiceEngine::runStages (int numSamples) noexcept
{
    auto j = 0;

    // A drive-position fade runs both orders side by side, then the primary stages alone carry on.
    for (; j < numSamples && positionFadeRemaining > 0; ++j)
    {
        const auto& c = controlFrames[static_cast<size_t> (j)];
        applyStageControl (c);

        for (int k = 0; k < 2; ++k)
        {
            const auto index = static_cast<size_t> (2 * j + k);
            const auto in = mixed[index];

            if (positionFadeRemaining > 0)
            {
                const auto fade = equalPowerFadeGains (positionFadeRemaining, positionFadeLength);
                mixed[index] = fade.previous * processChain (c, previousDrivePosition, drive, filter, in)
                             + fade.current * processChain (c, drivePosition, driveAlt, filterAlt, in);

                // The stages that ran the new order carry on as the primary ones.
                if (--positionFadeRemaining == 0)
                {
                    std::swap (drive, driveAlt);
                    std::swap (filter, filterAlt);
                    previousDrivePosition = drivePosition;
                    appliedCutoffHz = c.cutoffHz;
                }
            }
            else
            {
                mixed[index] = processChain (c, drivePosition, drive, filter, in);
            }

            mixed[index] += subPost[index];
        }
    }

    // On copies, the stages' states can stay in registers through the loop.
    auto d = drive;
    auto f = filter;

    const auto leaveOutTheDrive = driveLeavesTheSignal (j, numSamples);

    for (; j < numSamples; ++j)
    {
        const auto& c = controlFrames[static_cast<size_t> (j)];
        CutoffCoefficients coefficients (c.cutoffHz, 2.0 * sampleRate);
        applyPrimaryStageControl (c, d, f, coefficients);

        for (auto index = static_cast<size_t> (2 * j); index < static_cast<size_t> (2 * j + 2); ++index)
        {
            if (leaveOutTheDrive)
            {
                // Only the drive's memory of its last input moves on: the filter's output when it comes second.
                const auto in = mixed[index];
                const auto out = filterBlend (f, in, c.filterMix);
                d.lastInput = drivePosition == 1 ? out : in;
                mixed[index] = out + subPost[index];
            }
            else
            {
                mixed[index] = processChain (c, drivePosition, d, f, mixed[index]) + subPost[index];
            }
        }
    }

    drive = d;
    filter = f;
}

bool VoiceEngine::driveLeavesTheSignal (int start, int end) const noexcept
{
    // "soft" drive at unity gain and make-up is the identity, and so is any drive mixed out; outside a change of
    // shape the drive can then be left out.
    const auto* frames = &controlFrames[static_cast<size_t> (start)];
    return drive.crossfadeRemaining == 0
           && std::all_of (frames, frames + (end - start), [softMode = drive.mode == 0] (const ControlValues& c)
                           { return c.driveMix == 0.0f || (softMode && softDriveIsIdentity (c.driveGain) && c.driveMakeup == 1.0f); });
}

void VoiceEngine::applyStageControl (const ControlValues& c) noexcept
{
    // The stages run at one rate, so they share one computation of the coefficients. Outside a drive-position fade
    // the secondary stages stand still; every sample of a fade brings them up to date before they run.
    CutoffCoefficients coefficients (c.cutoffHz, 2.0 * sampleRate);
    applyPrimaryStageControl (c, drive, filter, coefficients);

    if (positionFadeRemaining > 0)
    {
        driveAlt.gain = c.driveGain;
        filterAlt.setCutoff (coefficients);
        filterAlt.setResonance (c.resonance);
    }
}

inline void VoiceEngine::applyPrimaryStageControl (const ControlValues& c, StereoDriveStage& driveStage,
                                                   StereoFilterStage& filterStage, CutoffCoefficients& coefficients) noexcept
{
    // The primary filter's coefficients are computed only when the cutoff moved.
    driveStage.gain = c.driveGain;
    filterStage.setResonance (c.resonance);

    if (! (c.cutoffHz == appliedCutoffHz))
    {
        filterStage.setCutoff (coefficients);
        appliedCutoffHz = c.cutoffHz;
    }
}

inline Lanes VoiceEngine::processChain (const ControlValues& c, int position, StereoDriveStage& driveStage,
                                        StereoFilterStage& filterStage, Lanes x) noexcept
{
    if (position == 1)
        return driveBlend (driveStage, filterBlend (filterStage, x, c.filterMix), c.driveMix, c.driveMakeup);

    return filterBlend (filterStage, driveBlend (driveStage, x, c.driveMix, c.driveMakeup), c.filterMix);
}

void VoiceEngine::noteOn (int note, float noteVelocity, bool legato) noexcept
{
    const auto wasSounding = ampEnvelope.isActive();
    released = false;

    lastNote = note;
    targetPitch = shiftedPitch (note);

    if (! wasSounding)
        currentPitch = targetPitch;

    velocity = std::clamp (noteVelocity, 0.0f, 1.0f);

    // Stepping the velocity while the last note still sounds would step every level it scales: a click.
    if (wasSounding)
        velocitySource.setTargetValue (velocity);
    else
        velocitySource.setCurrentAndTargetValue (velocity);

    keyValue = targetPitch * inverse127;

    applyAllChoices();
    updateVelocityScalings();
    updateGlide();

    if (! legato)
    {
        const auto phaseMode = readIndex (voiceParameters.phaseMode);

        if (phaseMode == 2 || (phaseMode == 1 && ! wasSounding))
            resetPhases();

        if (readIndex (voiceParameters.lfo1Retrig) == 1)
            lfo.resetPhase (0.0f);
    }

    if (! wasSounding)
    {
        readParameters();
        snapSmoothers();
        fadeInRemaining = fadeInLength;
    }

    if (! legato)
        for (auto* envelope : { &osc1.dcwEnvelope, &osc2.dcwEnvelope, &ampEnvelope, &filterEnvelope, &dcw1Envelope, &dcw2Envelope })
            envelope->noteOn();
}

void VoiceEngine::allNotesOff() noexcept
{
    for (auto* envelope : { &osc1.dcwEnvelope, &osc2.dcwEnvelope, &ampEnvelope, &filterEnvelope, &dcw1Envelope, &dcw2Envelope })
        envelope->noteOff();

    released = true;
    releasedSeconds = 0.0;
    lastNote = -1;
}

int VoiceEngine::getLatencySamples() const noexcept
{
    // The voice makes its sound at twice the host rate, so only the down-sampler lies in its path.
    return static_cast<int> (downsampler.getLatencyInSamples());
}

void VoiceEngine::resetPhases() noexcept
{
    osc1.phase = Lanes {};
    osc2.phase = broadcast (frac ((readRaw (voiceParameters.osc2PhaseOffset) + osc2PhaseModulation) * 0.0027777778f));
    sub.phase = 0.0f;
    lfo.resetPhase (0.0f);
}

float VoiceEngine::shiftedPitch (int note) const noexcept
{
    const auto octave = voiceParameters.octave.exists() ? readIndex (voiceParameters.octave) : 2;
    return static_cast<float> (std::clamp (note + 12 * (octave - 2), 0, 127));
}
} // namespace vantles::engine
