#include "engine/VoiceEngine.h"

#include "engine/EqualPowerFade.h"
#include "engine/FastMaths.h"
#include "engine/FilterCoefficients.h"
#include "engine/PdWaveform.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vantles::engine
{
namespace
{
constexpr float inverse127 = 0.007874016f;
constexpr double log2Of10 = 3.321928094887362;
constexpr int numWaves = 9;

float readRaw (const std::atomic<float>* value) noexcept
{
    return value != nullptr ? value->load (std::memory_order_relaxed) : 0.0f;
}

int readIndex (const std::atomic<float>* value) noexcept
{
    return static_cast<int> (readRaw (value));
}

/** The parameter's value through `convert`, or `fallback` when the parameter does not exist. */
template <typename Convert>
float readOr (const std::atomic<float>* value, float fallback, Convert&& convert) noexcept
{
    return value != nullptr ? convert (value->load (std::memory_order_relaxed)) : fallback;
}

float decibelsToGain (float db) noexcept
{
    return db > -90.0f ? fastPowFromLog2 (log2Of10, db * 0.05f) : 0.0f;
}

float frac (float x) noexcept
{
    return x - std::floor (x);
}

auto clampTo (float low, float high) noexcept
{
    return [low, high] (float x) { return std::clamp (x, low, high); };
}

auto switchOn() noexcept
{
    return [] (float x) { return x > 0.5f ? 1.0f : 0.0f; };
}

/** Sub weights (before the drive, after the filter) of a sub routing. */
std::pair<float, float> subWeights (int routing) noexcept
{
    return routing == 1 ? std::pair { 0.0f, 1.0f } : std::pair { 1.0f, 0.0f };
}

float waveGain (int wave) noexcept
{
    return wave >= 0 && wave < numWaves ? waveNormalisationGains()[wave] : 1.0f;
}

/** Steps the left and right oscillator of a pair; when both are in the same state (no drift, no detune) the right
    side takes over the left side's step instead of computing the same one again. */
template <typename Oscillator>
std::pair<float, float> stepPair (Oscillator& left, Oscillator& right) noexcept
{
    if (right.isInStepWith (left))
    {
        const auto value = left.nextSample();
        right.followStep (left);
        return { value, value };
    }

    const auto value = left.nextSample();
    return { value, right.nextSample() };
}

float driveBlend (DriveStage& stage, float x, float mix, float makeup) noexcept
{
    return x + mix * (makeup * stage.process (x) - x);
}

float filterBlend (FilterStage& stage, float x, float mix) noexcept
{
    return x + mix * (stage.process (x) - x);
}
} // namespace

VoiceEngine::VoiceEngine (juce::AudioProcessorValueTreeState& parameterState)
    : parameters (&parameterState)
{
    const auto find = [&parameterState] (const juce::String& id) { return parameterState.getRawParameterValue (id); };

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

    for (auto* osc : { &osc1Left, &osc1Right, &osc2Left, &osc2Right })
        osc->prepare (oversampledRate);

    for (auto* sub : { &subLeft, &subRight })
    {
        sub->sampleRate = oversampledRate;
        sub->inverseSampleRate = oversampledRate > 0.0 ? 1.0f / static_cast<float> (oversampledRate) : 0.0f;
        sub->phase = 0.0f;
        sub->increment = 0.0f;
    }

    osc1Left.driftState = 0xA1A1A1A1;
    osc1Right.driftState = 0xA2A2A2A2;
    osc2Left.driftState = 0xB1B1B1B1;
    osc2Right.driftState = 0xB2B2B2B2;

    for (auto* drive : { &driveLeft, &driveRight, &driveLeftAlt, &driveRightAlt })
        drive->prepare (oversampledRate);

    for (auto* filter : { &filterLeft, &filterRight, &filterLeftAlt, &filterRightAlt })
        filter->prepare (oversampledRate);

    const auto fadeLength = std::max (1, static_cast<int> (oversampledRate * 0.005 + 0.5));

    positionFadeLength = fadeLength;
    routingFadeLength = fadeLength;
    positionFadeRemaining = 0;
    routingFadeRemaining = 0;

    noiseLeft.prepare (newSampleRate, NoiseSource::leftSeed);
    noiseRight.prepare (newSampleRate, NoiseSource::rightSeed);

    osc1Left.syncPartner = &osc2Left;
    osc1Right.syncPartner = &osc2Right;
    osc2Left.syncPartner = &osc1Left;
    osc2Right.syncPartner = &osc1Right;

    mixDcBlockerLeft.prepare (oversampledRate, 30.0f);
    mixDcBlockerRight.prepare (oversampledRate, 30.0f);
    outputDcBlockerLeft.prepare (newSampleRate, 10.0f);
    outputDcBlockerRight.prepare (newSampleRate, 10.0f);

    for (auto* envelope : { &ampEnvelope, &filterEnvelope, &dcw1Envelope, &dcw2Envelope })
        envelope->setSampleRate (newSampleRate);

    lfo.prepare (newSampleRate);

    oversampler.initProcessing (static_cast<size_t> (capacity));

    for (auto* values : { &gainPerSample, &noisePostLeft, &noisePostRight })
        values->assign (static_cast<size_t> (capacity), 0.0f);

    fadeInLength = std::max (1, static_cast<int> (newSampleRate * 0.0015 + 0.5));
    fadeInRemaining = 0;

    if (workBuffer.getNumChannels() != 2 || workBuffer.getNumSamples() != capacity)
        workBuffer.setSize (2, capacity);

    // The up-sampler only ever sees silence, which leaves its filters at rest, so it runs once here to hand over
    // its 2x buffer; the voice writes straight into that buffer and the down-sampler reads it back.
    workBuffer.clear();
    oversampledBlock = oversampler.processSamplesUp (juce::dsp::AudioBlock<float> (workBuffer));

    if (auto* rate = parameters->getParameter ("lfo1Rate"))
        lfoRateRange = rate->getNormalisableRange();

    rateNormalisation = {};
    lastLfoArguments = {};

    const auto rampSteps = static_cast<int> (std::floor (newSampleRate * 0.005));
    smoothed.forEach ([rampSteps] (auto& smoother) { smoother.reset (rampSteps); });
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

    // Every oversampled sample of the block is written below, so neither buffer needs clearing first.
    const auto blockLength = static_cast<size_t> (numSamples);
    juce::dsp::AudioBlock<float> hostBlock (workBuffer.getArrayOfWritePointers(), 2, 0, blockLength);
    auto* upLeft = oversampledBlock.getChannelPointer (0);
    auto* upRight = oversampledBlock.getChannelPointer (1);

    for (int j = 0; j < numSamples; ++j)
    {
        controlStep (j);
        const auto c = control;
        const auto jj = static_cast<size_t> (j);
        noisePostLeft[jj] = noiseLeft.nextSample() * c.noisePost;
        noisePostRight[jj] = noiseRight.nextSample() * c.noisePost;

        for (int k = 0; k < 2; ++k)
        {
            const auto [o1L, o1R] = stepPair (osc1Left, osc1Right);
            const auto [o2L, o2R] = stepPair (osc2Left, osc2Right);
            const auto [subValueL, subValueR] = stepPair (subLeft, subRight);
            const auto sL = subValueL * c.subGain;
            const auto sR = subValueR * c.subGain;
            const auto nL = noiseLeft.nextSample();
            const auto nR = noiseRight.nextSample();

            const auto mL = nL * c.noisePre + (switches.ring ? (o1L * c.osc1Gain) * (o2L * c.osc2Gain) : o1L * c.osc1Gain + o2L * c.osc2Gain);
            const auto mR = nR * c.noisePre + (switches.ring ? (o1R * c.osc1Gain) * (o2R * c.osc2Gain) : o1R * c.osc1Gain + o2R * c.osc2Gain);
            const auto dL = mixDcBlockerLeft.process (mL);
            const auto dR = mixDcBlockerRight.process (mR);

            auto [u, t] = subWeights (subRouting);

            if (routingFadeRemaining > 0)
            {
                const auto fade = equalPowerFadeGains (routingFadeRemaining--, routingFadeLength);
                const auto [oldU, oldT] = subWeights (previousSubRouting);
                u = fade.previous * oldU + fade.current * u;
                t = fade.previous * oldT + fade.current * t;
            }

            const auto iL = dL + u * sL;
            const auto iR = dR + u * sR;
            float cL, cR;

            if (positionFadeRemaining > 0)
            {
                const auto fade = equalPowerFadeGains (positionFadeRemaining, positionFadeLength);
                cL = fade.previous * processChain (previousDrivePosition, driveLeft, filterLeft, iL)
                   + fade.current * processChain (drivePosition, driveLeftAlt, filterLeftAlt, iL);
                cR = fade.previous * processChain (previousDrivePosition, driveRight, filterRight, iR)
                   + fade.current * processChain (drivePosition, driveRightAlt, filterRightAlt, iR);

                // The stages that ran the new order carry on as the primary ones.
                if (--positionFadeRemaining == 0)
                {
                    std::swap (driveLeft, driveLeftAlt);
                    std::swap (filterLeft, filterLeftAlt);
                    std::swap (driveRight, driveRightAlt);
                    std::swap (filterRight, filterRightAlt);
                    previousDrivePosition = drivePosition;
                }
            }
            else
            {
                cL = processChain (drivePosition, driveLeft, filterLeft, iL);
                cR = processChain (drivePosition, driveRight, filterRight, iR);
            }

            const auto index = static_cast<size_t> (2 * j + k);
            upLeft[index] = cL + t * sL;
            upRight[index] = cR + t * sR;
        }
    }

    oversampler.processSamplesDown (hostBlock);

    const auto* left = workBuffer.getReadPointer (0);
    const auto* right = workBuffer.getReadPointer (1);
    const auto numChannels = buffer.getNumChannels();

    for (int j = 0; j < numSamples; ++j)
    {
        const auto jj = static_cast<size_t> (j);
        auto g = gainPerSample[jj];

        if (fadeInRemaining > 0)
        {
            g *= 1.0f - static_cast<float> (fadeInRemaining) / static_cast<float> (fadeInLength);
            --fadeInRemaining;
        }

        const auto l = outputDcBlockerLeft.process (left[j] + noisePostLeft[jj]);
        const auto r = outputDcBlockerRight.process (right[j] + noisePostRight[jj]);

        if (numChannels >= 2)
        {
            buffer.getWritePointer (0)[startSample + j] += g * l;
            buffer.getWritePointer (1)[startSample + j] += g * r;
        }
        else if (numChannels == 1)
        {
            buffer.getWritePointer (0)[startSample + j] += (l + r) * 0.7071068f * g;
        }
    }

    buffer.setNotClear();

    for (auto* smoother : { &smoothed.filterAttack, &smoothed.filterDecay, &smoothed.filterSustain, &smoothed.filterRelease })
        smoother->skip (numSamples);
}

float VoiceEngine::processChain (int position, DriveStage& drive, FilterStage& filter, float x) noexcept
{
    const auto& c = control;

    if (position == 1)
        return driveBlend (drive, filterBlend (filter, x, c.filterMix), c.driveMix, c.driveMakeup);

    return filterBlend (filter, driveBlend (drive, x, c.driveMix, c.driveMakeup), c.filterMix);
}

void VoiceEngine::controlStep (int j) noexcept
{
    auto& s = smoothed;

    currentPitch += (targetPitch - currentPitch) * glideCoefficient;
    const auto filterEnvelopeLevel = filterEnvelope.getNextSample();
    const auto wheel = s.modWheel.getNextValue();
    const auto pressure = s.aftertouch.getNextValue();
    const auto dcw1Level = dcw1Envelope.getNextSample();
    const auto dcw2Level = dcw2Envelope.getNextSample();

    const auto rate = s.lfoRate.getNextValue();
    const auto phase = s.lfoPhase.getNextValue();
    updateLfo (std::clamp (rate + lfoRateModulation, 0.001f, 200.0f), rate, phase);
    const auto depth = s.lfoDepth.getNextValue();
    const auto lfoValue = lfo.nextValue() * std::clamp (depth + lfoDepthModulation, 0.0f, 1.0f);

    const std::array<float, numModSources> sources { 0.0f, velocity, keyValue, wheel, pressure, lfoValue, dcw1Level, dcw2Level };
    const auto mod = evaluateModulation (modSlots, sources);
    osc2PhaseModulation = mod[ModDestination::osc2Phase];

    // Pitch, then the detuned oscillator 2 pair.
    const auto bend = mod[ModDestination::pitch] + s.pitchBend.getNextValue();
    const auto f = pitchFrequency (static_cast<float> (currentPitch), noteToFrequency) * (bend != 0.0f ? fastExp2 (bend * 0.083333336f) : 1.0f);
    const auto detuneHz = s.detuneHz.getNextValue();
    const auto detuneCents = s.detuneCents.getNextValue();
    float left, right;

    if (switches.detuneInHz)
    {
        const auto d = detuneHz + mod[ModDestination::osc2DetuneHz];
        left = f + d;
        right = f - d;
    }
    else
    {
        const auto ratio = detuneRatio (detuneCents + mod[ModDestination::osc2Detune], [] (float cents) { return fastExp2 (cents * 0.00083333335f); });
        left = f * ratio;
        right = f / ratio;
    }

    if (switches.monoDetune)
        right = left;

    osc1Left.frequency = f;
    osc1Right.frequency = f;
    osc2Left.frequency = left;
    osc2Right.frequency = right;
    subLeft.increment = f * 0.5f * subLeft.inverseSampleRate;
    subRight.increment = f * 0.5f * subRight.inverseSampleRate;

    const auto osc1Dcw = std::clamp (s.osc1DcwDepth.getNextValue() + mod[ModDestination::osc1Dcw], 0.0f, 1.0f);
    const auto osc2Dcw = std::clamp (s.osc2DcwDepth.getNextValue() + mod[ModDestination::osc2Dcw], 0.0f, 1.0f);
    osc1Left.dcwDepth = osc1Dcw;
    osc1Right.dcwDepth = osc1Dcw;
    osc2Left.dcwDepth = osc2Dcw;
    osc2Right.dcwDepth = osc2Dcw;

    const auto drift = std::clamp (s.drift.getNextValue() + mod[ModDestination::drift], 0.0f, 1.0f);

    for (auto* osc : { &osc1Left, &osc1Right, &osc2Left, &osc2Right })
        osc->driftAmount = drift;

    const auto subDcw = std::clamp (s.subDcw.getNextValue() + mod[ModDestination::subDcw], 0.0f, 1.0f);
    subLeft.dcwAmount = subDcw;
    subRight.dcwAmount = subDcw;

    const auto width1 = std::clamp (s.osc1PulseWidth.getNextValue() + mod[ModDestination::osc1PulseWidth], 0.05f, 0.95f);
    const auto width2 = std::clamp (s.osc2PulseWidth.getNextValue() + mod[ModDestination::osc2PulseWidth], 0.05f, 0.95f);
    osc1Left.pulseWidth = width1;
    osc1Right.pulseWidth = width1;
    osc2Left.pulseWidth = width2;
    osc2Right.pulseWidth = width2;

    const auto modulatedLevel = [&mod] (float level, ModDestination d)
    {
        const auto db = mod[d];
        return db != 0.0f ? level * decibelsToGain (db) : level;
    };

    control.osc1Gain = modulatedLevel (s.osc1Gain.getNextValue(), ModDestination::osc1Level);
    control.osc2Gain = modulatedLevel (s.osc2Gain.getNextValue(), ModDestination::osc2Level);
    control.subGain = modulatedLevel (s.subGain.getNextValue(), ModDestination::subLevel);

    const auto driveDb = s.driveDb.getNextValue() * driveVelocityScale + mod[ModDestination::drive];
    const auto driveGain = driveGainFromDb (std::clamp (driveDb, 0.0f, 24.0f), [] (float db) { return fastPowFromLog2 (log2Of10, db / 20.0f); });

    auto makeup = 1.0f;

    if (switches.autoMakeup && driveDb > 0.01f)
    {
        const auto compensation = driveLeft.mode == 1 ? 0.55f : (driveLeft.mode == 2 ? 0.4f : 0.5f);
        makeup = fastPowFromLog2 (log2Of10, compensation * driveDb / 20.0f);
    }

    control.driveMakeup = s.driveMakeup.getNextValue() * makeup;
    control.driveMix = std::clamp (s.driveOn.getNextValue(), 0.0f, 1.0f);
    control.filterMix = std::clamp (s.filterOn.getNextValue(), 0.0f, 1.0f);

    const auto base = s.cutoff.getNextValue();
    const auto semitones = (s.filterEnvAmount.getNextValue() * filterEnvelopeVelocityScale + mod[ModDestination::filterEnv]) * filterEnvelopeLevel
                         + mod[ModDestination::cutoff];
    const auto cutoffHz = std::clamp (base * fastExp2 (semitones / 12.0f), 20.0f, 20000.0f);
    const auto resonance = std::clamp (s.resonance.getNextValue() + mod[ModDestination::resonance], 0.0f, 1.0f);

    // The stages run at one rate, so they share one computation of the coefficients. Outside a drive-position fade
    // the secondary stages stand still; the first control step of a fade brings them up to date before they run.
    CutoffCoefficients coefficients (cutoffHz, 2.0 * sampleRate);
    DriveStage* const drives[] = { &driveLeft, &driveRight, &driveLeftAlt, &driveRightAlt };
    FilterStage* const filters[] = { &filterLeft, &filterRight, &filterLeftAlt, &filterRightAlt };
    const auto stagesInUse = positionFadeRemaining > 0 ? 4 : 2;

    for (int i = 0; i < stagesInUse; ++i)
    {
        drives[i]->gain = driveGain;
        filters[i]->setCutoff (coefficients);
        filters[i]->setResonance (resonance);
    }

    const auto amp = ampEnvelope.getNextSample();
    const auto output = modulatedLevel (s.outputGain.getNextValue(), ModDestination::output);
    gainPerSample[static_cast<size_t> (j)] = output * amp * mod.ampMultiplier;
    lfoRateModulation = mod[ModDestination::lfo1Rate];
    lfoDepthModulation = mod[ModDestination::lfo1Depth];

    const auto noiseRouting = std::clamp (s.noiseRouting.getNextValue(), 0.0f, 1.0f);
    const auto noise = modulatedLevel (s.noiseGain.getNextValue(), ModDestination::noiseLevel);
    control.noisePre = (1.0f - noiseRouting) * noise;
    control.noisePost = noiseRouting * noise;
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
        for (auto* envelope : { &osc1Left.dcwEnvelope, &osc1Right.dcwEnvelope, &osc2Left.dcwEnvelope, &osc2Right.dcwEnvelope,
                                &ampEnvelope, &filterEnvelope, &dcw1Envelope, &dcw2Envelope })
            envelope->noteOn();
}

void VoiceEngine::allNotesOff() noexcept
{
    for (auto* envelope : { &osc1Left.dcwEnvelope, &osc1Right.dcwEnvelope, &osc2Left.dcwEnvelope, &osc2Right.dcwEnvelope,
                            &ampEnvelope, &filterEnvelope, &dcw1Envelope, &dcw2Envelope })
        envelope->noteOff();

    released = true;
    lastNote = -1;
}

int VoiceEngine::getLatencySamples() const noexcept
{
    return static_cast<int> (oversampler.getLatencyInSamples());
}

void VoiceEngine::resetPhases() noexcept
{
    osc1Left.phase = 0.0f;
    osc1Right.phase = 0.0f;
    const auto osc2Phase = frac ((readRaw (voiceParameters.osc2PhaseOffset) + osc2PhaseModulation) * 0.0027777778f);
    osc2Left.phase = osc2Phase;
    osc2Right.phase = osc2Phase;
    subLeft.phase = 0.0f;
    subRight.phase = 0.0f;
    lfo.resetPhase (0.0f);
}

float VoiceEngine::shiftedPitch (int note) const noexcept
{
    const auto octave = voiceParameters.octave != nullptr ? readIndex (voiceParameters.octave) : 2;
    return static_cast<float> (std::clamp (note + 12 * (octave - 2), 0, 127));
}

void VoiceEngine::readParameters() noexcept
{
    const auto& p = voiceParameters;
    auto& s = smoothed;
    const auto level = [] (float db) { return decibelsToGain (db); };
    const auto identity = [] (float x) { return x; };

    s.osc1Gain.setTargetValue (readOr (p.osc1Level, 1.0f, level));
    s.osc2Gain.setTargetValue (readOr (p.osc2Level, 1.0f, level));
    s.subGain.setTargetValue (readOr (p.subLevel, 1.0f, [] (float db) { return db > -110.0f ? std::pow (10.0f, db / 20.0f) : 0.0f; }));
    s.driveDb.setTargetValue (readOr (p.drive, 0.0f, identity));
    s.detuneCents.setTargetValue (readOr (p.osc2Detune, 0.0f, identity));
    s.detuneHz.setTargetValue (readOr (p.osc2DetuneHz, 0.0f, identity));
    s.osc1DcwDepth.setTargetValue (readOr (p.osc1DcwDepth, 0.0f, clampTo (0.0f, 1.0f)));
    s.osc2DcwDepth.setTargetValue (readOr (p.osc2DcwDepth, 0.0f, clampTo (0.0f, 1.0f)));
    s.drift.setTargetValue (readOr (p.oscDrift, 0.0f, clampTo (0.0f, 1.0f)));
    s.subDcw.setTargetValue (readOr (p.subDcwDepth, 0.0f, clampTo (0.0f, 1.0f)));
    s.cutoff.setTargetValue (readOr (p.filterCutoff, 20.0f, clampTo (20.0f, 20000.0f)));
    s.resonance.setTargetValue (readOr (p.filterReso, 0.0f, clampTo (0.0f, 1.0f)));
    s.filterEnvAmount.setTargetValue (readOr (p.filterEnvAmount, 0.0f, identity));
    s.outputGain.setTargetValue (readOr (p.outputGain, 1.0f, level));
    s.modWheel.setTargetValue (modWheel.load (std::memory_order_relaxed));
    s.aftertouch.setTargetValue (aftertouch.load (std::memory_order_relaxed));
    s.pitchBend.setTargetValue (pitchBendSemitones);
    s.lfoRate.setTargetValue (readOr (p.lfo1Rate, 0.05f, clampTo (0.05f, 20.0f)));
    s.lfoDepth.setTargetValue (readOr (p.lfo1Depth, 0.0f, clampTo (0.0f, 1.0f)));
    s.lfoPhase.setTargetValue (readOr (p.lfo1Phase, 0.0f, clampTo (-180.0f, 180.0f)));
    s.noiseGain.setTargetValue (readOr (p.noiseLevel, 1.0f, level));
    s.noiseRouting.setTargetValue (readOr (p.noiseRouting, 0.0f, clampTo (0.0f, 1.0f)));
    s.osc1PulseWidth.setTargetValue (readOr (p.osc1PulseWidth, 0.05f, clampTo (0.05f, 0.95f)));
    s.osc2PulseWidth.setTargetValue (readOr (p.osc2PulseWidth, 0.05f, clampTo (0.05f, 0.95f)));
    s.driveMakeup.setTargetValue (readOr (p.driveGain, 1.0f, level));
    s.driveOn.setTargetValue (readOr (p.driveEnabled, 0.0f, switchOn()));
    s.filterOn.setTargetValue (readOr (p.filterEnabled, 0.0f, switchOn()));

    const auto& filterTimes = envelopeParameters[1];
    s.filterAttack.setTargetValue (readOr (filterTimes.attack, 0.005f, clampTo (0.0f, 4.0f)));
    s.filterDecay.setTargetValue (readOr (filterTimes.decay, 0.5f, clampTo (0.0f, 4.0f)));
    s.filterSustain.setTargetValue (readOr (filterTimes.sustain, 0.6f, clampTo (0.0f, 1.0f)));
    s.filterRelease.setTargetValue (readOr (filterTimes.release, 0.3f, clampTo (0.0f, 4.0f)));
}

void VoiceEngine::readModSlots() noexcept
{
    for (size_t i = 0; i < modSlots.size(); ++i)
    {
        const auto& p = slotParameters[i];
        auto& slot = modSlots[i];
        slot.source = readIndex (p.source);
        slot.destination = readIndex (p.destination);
        slot.amount = std::clamp (readRaw (p.amount), -1.0f, 1.0f);
        slot.curve = readIndex (p.curve);
    }
}

void VoiceEngine::applyEnvelopeParameters() noexcept
{
    // Setting an envelope's parameters recomputes its release rate from the sustain level, replacing the rate that
    // noteOff took from the current level (and ending a zero-sustain release at once); a released voice keeps them.
    if (released)
        return;

    const auto rawParameters = [] (const EnvelopeParameters& e)
    {
        return juce::ADSR::Parameters { readRaw (e.attack), readRaw (e.decay), readRaw (e.sustain), readRaw (e.release) };
    };

    ampEnvelope.setParameters (rawParameters (envelopeParameters[0]));

    filterEnvelope.setParameters ({ smoothed.filterAttack.getCurrentValue(), smoothed.filterDecay.getCurrentValue(),
                                    smoothed.filterSustain.getCurrentValue(), smoothed.filterRelease.getCurrentValue() });

    const auto osc1 = rawParameters (envelopeParameters[2]);
    osc1Left.dcwEnvelope.setParameters (osc1);
    osc1Right.dcwEnvelope.setParameters (osc1);
    dcw1Envelope.setParameters (osc1);

    const auto osc2 = rawParameters (envelopeParameters[3]);
    osc2Left.dcwEnvelope.setParameters (osc2);
    osc2Right.dcwEnvelope.setParameters (osc2);
    dcw2Envelope.setParameters (osc2);
}

void VoiceEngine::applySourceChoices() noexcept
{
    const auto& p = voiceParameters;
    const auto wave1 = readIndex (p.osc1Wave);
    const auto wave2 = readIndex (p.osc2Wave);

    for (auto* osc : { &osc1Left, &osc1Right })
    {
        osc->wave = wave1;
        osc->normalisationGain = waveGain (wave1);
    }

    for (auto* osc : { &osc2Left, &osc2Right })
    {
        osc->wave = wave2;
        osc->normalisationGain = waveGain (wave2);
    }

    for (auto* sub : { &subLeft, &subRight })
    {
        sub->pdMode = readIndex (p.subMode);
        sub->wave = readIndex (p.subWave);
    }

    noiseLeft.colour = readIndex (p.noiseColour);
    noiseRight.colour = noiseLeft.colour;
}

void VoiceEngine::applyBlockChoices() noexcept
{
    applySourceChoices();

    const auto& p = voiceParameters;
    const auto driveMode = readIndex (p.driveMode);
    const auto filterModel = readIndex (p.filterModel);

    for (auto* drive : { &driveLeft, &driveRight, &driveLeftAlt, &driveRightAlt })
        drive->selectMode (driveMode);

    for (auto* filter : { &filterLeft, &filterRight, &filterLeftAlt, &filterRightAlt })
        filter->selectModel (filterModel);

    if (const auto position = readIndex (p.drivePosition); position != drivePosition)
    {
        previousDrivePosition = drivePosition;
        drivePosition = position;
        positionFadeRemaining = positionFadeLength;
    }

    if (const auto routing = readIndex (p.subRouting); routing != subRouting)
    {
        previousSubRouting = subRouting;
        subRouting = routing;
        routingFadeRemaining = routingFadeLength;
    }
}

void VoiceEngine::applyAllChoices() noexcept
{
    applySourceChoices();
    applyEnvelopeParameters();

    const auto& p = voiceParameters;
    const auto sync1 = readRaw (p.syncOsc1) > 0.5f;
    const auto sync2 = readRaw (p.syncOsc2) > 0.5f;
    osc1Left.syncEnabled = sync1;
    osc1Right.syncEnabled = sync1;
    osc2Left.syncEnabled = sync2;
    osc2Right.syncEnabled = sync2;

    const auto driveMode = readIndex (p.driveMode);
    const auto filterModel = readIndex (p.filterModel);

    for (auto* drive : { &driveLeft, &driveRight, &driveLeftAlt, &driveRightAlt })
        drive->jumpToMode (driveMode);

    for (auto* filter : { &filterLeft, &filterRight, &filterLeftAlt, &filterRightAlt })
        filter->jumpToModel (filterModel);

    drivePosition = previousDrivePosition = readIndex (p.drivePosition);
    subRouting = previousSubRouting = readIndex (p.subRouting);
    positionFadeRemaining = 0;
    routingFadeRemaining = 0;
}

void VoiceEngine::updateVelocityScalings() noexcept
{
    const auto& p = voiceParameters;
    filterEnvelopeVelocityScale = 1.0f + (velocity - 1.0f) * std::clamp (readRaw (p.velToFilterEnv), 0.0f, 1.0f);
    driveVelocityScale = 1.0f + (velocity - 1.0f) * std::clamp (readRaw (p.velToDrive), 0.0f, 1.0f);
}

void VoiceEngine::updateGlide() noexcept
{
    const auto time = readRaw (voiceParameters.glideTime);
    glideCoefficient = time <= 0.0f ? 1.0f : static_cast<float> (1.0 - std::exp (-1.0 / (sampleRate * std::min (time, 2.0f))));
}

void VoiceEngine::snapSmoothers() noexcept
{
    smoothed.forEach ([] (auto& smoother) { smoother.setCurrentAndTargetValue (smoother.getTargetValue()); });
}

void VoiceEngine::updateLfo (float rateHz, float rateParameter, float phaseDegrees) noexcept
{
    const LfoArguments arguments { rateHz, rateParameter, phaseDegrees, readIndex (lfoShapeParameter), readIndex (lfoSyncParameter) == 1 };

    // The same arguments would leave the LFO as it is (a tempo change recomputes the increment itself).
    if (arguments == lastLfoArguments)
        return;

    lastLfoArguments = arguments;
    const auto normalised = rateNormalisation (rateParameter, [this] (float rate) { return lfoRateRange.convertTo0to1 (rate); });
    lfo.update (rateHz, normalised, arguments.shape, arguments.sync, phaseDegrees);
}

float VoiceEngine::noteToFrequency (float note) noexcept
{
    return 440.0f * fastExp2 ((note - 69.0f) / 12.0f);
}
} // namespace vantles::engine
