/*
 * Turns the voice's parameters and controller inputs into per-sample control values. The
 * block-start functions (readParameters, readModSlots and the apply functions) set smoother
 * targets, matrix routing and discrete choices. controlSteps then runs controlStep once per host
 * sample, in order. Each step advances the glide, the envelopes, the controller smoothers and the
 * LFO, evaluates the matrix when a source it reads has moved, and fills one ControlValues frame
 * and one output gain. The update functions each recompute one control group and report whether
 * their smoothers still move; that result, held in movingGroups, decides which groups the next
 * step must recompute. CachedFunction members skip the costly exponentials whenever an argument
 * repeats the last one.
 */
#include "engine/VoiceEngine.h"

#include "engine/FastMaths.h"
#include "engine/PdWaveform.h"
#include "engine/RawParameterValues.h"

#include <algorithm>
#include <cmath>

namespace vantles::engine
{
namespace
{
// log2 of 10: fastPowFromLog2 is given this with db / 20 (or db * 0.05) for every dB-to-gain
// conversion here.
constexpr double log2Of10 = 3.321928094887362;
// Bounds the wave indices looked up in waveGains; waveGain gives any index outside 0..8 a gain of
// 1.
constexpr int numWaves = 9;

/** The parameter's value through `convert`, or `fallback` when the parameter does not exist. */
template <typename Convert>
float readOr (const RawParameter& parameter, float fallback, Convert&& convert) noexcept
{
    // A missing parameter never reaches convert, so the fallback is returned as is, not clamped or
    // converted.
    return parameter.exists() ? convert (readRaw (parameter)) : fallback;
}

auto clampTo (float low, float high) noexcept
{
    return [low, high] (float x) { return std::clamp (x, low, high); };
}

// Turns a switch parameter into 0 or 1 as a smoother target, so toggling it makes the drive or
// filter mix glide rather than jump.
auto switchOn() noexcept
{
    return [] (float x) { return x > 0.5f ? 1.0f : 0.0f; };
}

template <typename... Smoothers>
bool anySmoothing (const Smoothers&... smoothers) noexcept
{
    return (smoothers.isSmoothing() || ...);
}
} // namespace

// Steps must run in order: each one copies the frame before it and advances glide, envelopes,
// smoothers and LFO by one host sample.
void VoiceEngine::controlSteps (int numSamples) noexcept
{
    for (int j = 0; j < numSamples; ++j)
        controlStep (j);
}

inline void VoiceEngine::controlStep (int j) noexcept
{
    auto& s = smoothed;

    // One-pole glide. With coefficient 1 the pitch jumps; with 0.1, target 60 and current 48, it
    // moves to 49.2.
    currentPitch += (targetPitch - currentPitch) * glideCoefficient;
    // The envelopes and controller smoothers advance every sample, whether or not any group reads
    // them this step.
    const auto filterEnvelopeLevel = filterEnvelope.getNextSample();
    const auto wheel = s.modWheel.getNextValue();
    const auto pressure = s.aftertouch.getNextValue();
    const auto dcw1Level = dcw1Envelope.getNextSample();
    const auto dcw2Level = dcw2Envelope.getNextSample();

    const auto rate = s.lfoRate.getNextValue();
    const auto phase = s.lfoPhase.getNextValue();
    // The modulated rate is clamped to 0.001..200 Hz, and the unmodulated rate goes along to pick
    // the sync division. The rate and depth offsets come from the last matrix evaluation, so they
    // lag the matrix by one sample.
    updateLfo (std::clamp (rate + lfoRateModulation, 0.001f, 200.0f), rate, phase);
    const auto depth = s.lfoDepth.getNextValue();
    auto lfoValue = 0.0f;

    // Only a slot that reads the LFO needs its value; the LFO moves on either way.
    if (lfoInUse)
        lfoValue = lfo.nextValue() * std::clamp (depth + lfoDepthModulation, 0.0f, 1.0f);
    else
        lfo.advance();

    // Ordered by source index; index 0 is a constant zero that no slot reads, so the change test
    // below starts at 1.
    const std::array<float, numModSources> sources { 0.0f, velocitySource.getNextValue(), keyValue, wheel, pressure, lfoValue, dcw1Level, dcw2Level };
    const auto amp = ampEnvelope.getNextSample();

    // The same bits in, the same control values out: a block's first step computes every group (the block start may
    // have moved the slots, the switches or the smoothers' targets), a later one only the groups that an input which
    // moved reaches, and repeats the rest from the step before.
    const auto first = j == 0;
    auto sourcesMoved = first;
    auto stale = first ? allControlGroups : movingGroups;

    for (size_t i = 1; i < sources.size(); ++i)
    {
        // Only sources that an active slot reads are compared, bit for bit, so a moving but unread
        // source recomputes nothing.
        if ((sourcesRead & (1u << i)) != 0 && ! sameBits (sources[i], held.sources[i]))
        {
            held.sources[i] = sources[i];
            sourcesMoved = true;
            stale |= groupsOfSource[i];
        }
    }

    // A glide still under way marks the pitch group; a settled pitch leaves it to the moving
    // smoothers alone.
    if (! sameBits (currentPitch, held.pitch))
        stale |= pitchGroup;

    // With a zero envelope factor the envelope level cannot change the cutoff, so its movement
    // alone does not mark the filter group.
    if (held.cutoffEnvelopeFactor != 0.0f && ! sameBits (filterEnvelopeLevel, held.filterEnvelopeLevel))
        stale |= filterGroup;

    if (sourcesMoved)
    {
        // held.mod is refilled only when a read source moved; otherwise the previous sums still
        // hold for every group.
        evaluateModulation (activeModSlots, sources, held.mod);
        osc2PhaseModulation = held.mod[ModDestination::osc2Phase];
        lfoRateModulation = held.mod[ModDestination::lfo1Rate];
        lfoDepthModulation = held.mod[ModDestination::lfo1Depth];
    }

    const auto jj = static_cast<size_t> (j);
    auto& c = controlFrames[jj];

    // Skipped groups keep the previous frame's values. The first step starts from stale contents,
    // but it recomputes every group.
    if (! first)
        c = controlFrames[jj - 1];

    // Each group left out has no smoother moving, so skipping its steps changes no smoother either.
    unsigned moving = 0;

    if ((stale & pitchGroup) != 0)
        moving |= updatePitch (c);

    if ((stale & shapeGroup) != 0)
        moving |= updateShape (c);

    if ((stale & levelsGroup) != 0)
        moving |= updateLevels (c);

    if ((stale & driveGroup) != 0)
        moving |= updateDrive (c);

    if ((stale & filterGroup) != 0)
        moving |= updateFilter (c, filterEnvelopeLevel);

    if ((stale & outputGroup) != 0)
        moving |= updateOutput();

    if ((stale & noiseGroup) != 0)
        moving |= updateNoise (c);

    // A group whose smoothers have settled drops out here and stays skipped until one of its
    // inputs moves again.
    movingGroups = moving;
    // Computed every sample, because the amplitude envelope moves even when no control group is
    // stale.
    gainPerSample[jj] = held.outputLevel * amp * held.mod.ampMultiplier;
}

inline unsigned VoiceEngine::updatePitch (ControlValues& c) noexcept
{
    // Pitch, then the detuned oscillator 2 pair; both detune smoothers advance every sample.
    auto& s = smoothed;
    const auto& mod = held.mod;
    // Bend in semitones: the matrix's pitch offset plus the smoothed pitch wheel. 0.083333336 is
    // 1/12, so a bend of 12 doubles f.
    const auto bend = mod[ModDestination::pitch] + s.pitchBend.getNextValue();
    const auto f = pitchFrequency (static_cast<float> (currentPitch), noteToFrequency)
                 * (bend != 0.0f ? bendRatio (bend, [] (float semitones) { return fastExp2 (semitones * 0.083333336f); }) : 1.0f);
    const auto detuneHz = s.detuneHz.getNextValue();
    const auto detuneCents = s.detuneCents.getNextValue();
    float left, right;

    if (switches.detuneInHz)
    {
        const auto d = detuneHz + mod[ModDestination::osc2DetuneHz];
        // Hz detune spreads the pair evenly: with f 220 and d 3, left plays 223 Hz and right 217
        // Hz.
        left = f + d;
        right = f - d;
    }
    else
    {
        // 0.00083333335 is 1/1200, so cents become a ratio. At 10 cents the ratio is about
        // 1.00579, and the two sides end up 20 cents apart.
        const auto ratio = detuneRatio (detuneCents + mod[ModDestination::osc2Detune], [] (float cents) { return fastExp2 (cents * 0.00083333335f); });
        left = f * ratio;
        right = f / ratio;
    }

    // Mono detune gives both sides the left frequency, so oscillator 2 stays detuned against
    // oscillator 1 but not across the stereo pair.
    if (switches.monoDetune)
        right = left;

    c.frequency = f;
    c.osc2LeftFrequency = left;
    c.osc2RightFrequency = right;
    // Half the oscillators' frequency times the sub's inverse sample rate: a per-sample phase step
    // an octave below.
    c.subIncrement = f * 0.5f * sub.inverseSampleRate;
    held.pitch = currentPitch;
    // Both detune smoothers are stepped whatever the mode, so switching modes never finds one of
    // them left behind.
    return anySmoothing (s.pitchBend, s.detuneHz, s.detuneCents) ? pitchGroup : 0u;
}

unsigned VoiceEngine::updateShape (ControlValues& c) noexcept
{
    auto& s = smoothed;
    const auto& mod = held.mod;
    c.osc1Dcw = std::clamp (s.osc1DcwDepth.getNextValue() + mod[ModDestination::osc1Dcw], 0.0f, 1.0f);
    c.osc2Dcw = std::clamp (s.osc2DcwDepth.getNextValue() + mod[ModDestination::osc2Dcw], 0.0f, 1.0f);
    c.drift = std::clamp (s.drift.getNextValue() + mod[ModDestination::drift], 0.0f, 1.0f);
    c.subDcw = std::clamp (s.subDcw.getNextValue() + mod[ModDestination::subDcw], 0.0f, 1.0f);
    // Pulse widths are kept to 0.05..0.95 after modulation, so a width never reaches either edge.
    c.osc1PulseWidth = std::clamp (s.osc1PulseWidth.getNextValue() + mod[ModDestination::osc1PulseWidth], 0.05f, 0.95f);
    c.osc2PulseWidth = std::clamp (s.osc2PulseWidth.getNextValue() + mod[ModDestination::osc2PulseWidth], 0.05f, 0.95f);
    return anySmoothing (s.osc1DcwDepth, s.osc2DcwDepth, s.drift, s.subDcw, s.osc1PulseWidth, s.osc2PulseWidth) ? shapeGroup : 0u;
}

unsigned VoiceEngine::updateLevels (ControlValues& c) noexcept
{
    auto& s = smoothed;
    c.osc1Gain = modulatedLevel (s.osc1Gain.getNextValue(), ModDestination::osc1Level);
    c.osc2Gain = modulatedLevel (s.osc2Gain.getNextValue(), ModDestination::osc2Level);
    c.subGain = modulatedLevel (s.subGain.getNextValue(), ModDestination::subLevel);
    return anySmoothing (s.osc1Gain, s.osc2Gain, s.subGain) ? levelsGroup : 0u;
}

unsigned VoiceEngine::updateDrive (ControlValues& c) noexcept
{
    auto& s = smoothed;
    // The knob's dB is scaled by velocity, and the matrix then adds dB. Before conversion the
    // result is clamped to 0..24 dB, so 12 dB gives a gain of about 3.98.
    const auto driveDb = s.driveDb.getNextValue() * driveVelocityScale + held.mod[ModDestination::drive];
    c.driveGain = driveGainFromDb (std::clamp (driveDb, 0.0f, 24.0f), [] (float db) { return fastPowFromLog2 (log2Of10, db / 20.0f); });

    auto makeup = 1.0f;

    if (switches.autoMakeup && driveDb > 0.01f)
    {
        // Auto makeup takes a mode-dependent share of the drive's dB. For example, 12 dB in mode 0
        // gives 6 dB, a factor of about 1.995 on the makeup gain.
        const auto compensation = drive.mode == 1 ? 0.55f : (drive.mode == 2 ? 0.4f : 0.5f);
        makeup = autoMakeup (compensation * driveDb, [] (float db) { return fastPowFromLog2 (log2Of10, db / 20.0f); });
    }

    c.driveMakeup = s.driveMakeup.getNextValue() * makeup;
    // Clamped, because the smoothed switch feeds the dry/driven crossfade directly.
    c.driveMix = std::clamp (s.driveOn.getNextValue(), 0.0f, 1.0f);
    return anySmoothing (s.driveDb, s.driveMakeup, s.driveOn) ? driveGroup : 0u;
}

inline unsigned VoiceEngine::updateFilter (ControlValues& c, float filterEnvelopeLevel) noexcept
{
    auto& s = smoothed;
    const auto& mod = held.mod;
    c.filterMix = std::clamp (s.filterOn.getNextValue(), 0.0f, 1.0f);

    const auto base = s.cutoff.getNextValue();
    // Semitones per unit of filter envelope. With cutoff 1000 Hz, a factor of 24 and envelope 0.5
    // the shift is 12 semitones, so 2000 Hz before the 20..20000 clamp.
    const auto cutoffEnvelopeFactor = s.filterEnvAmount.getNextValue() * filterEnvelopeVelocityScale + mod[ModDestination::filterEnv];
    const auto semitones = cutoffEnvelopeFactor * filterEnvelopeLevel + mod[ModDestination::cutoff];
    c.cutoffHz = std::clamp (base * cutoffRatio (semitones, [] (float x) { return fastExp2 (x / 12.0f); }), 20.0f, 20000.0f);
    c.resonance = std::clamp (s.resonance.getNextValue() + mod[ModDestination::resonance], 0.0f, 1.0f);
    // Kept for the next step's test of whether the envelope level can still move the cutoff.
    held.filterEnvelopeLevel = filterEnvelopeLevel;
    held.cutoffEnvelopeFactor = cutoffEnvelopeFactor;
    return anySmoothing (s.filterOn, s.cutoff, s.filterEnvAmount, s.resonance) ? filterGroup : 0u;
}

unsigned VoiceEngine::updateOutput() noexcept
{
    auto& s = smoothed;
    auto output = modulatedLevel (s.outputGain.getNextValue(), ModDestination::output);

    // Modulation moves the output level no further than the output knob reaches.
    if (held.mod[ModDestination::output] != 0.0f)
        output = outputLevelLimits.clipValue (output);

    held.outputLevel = output;
    return anySmoothing (s.outputGain) ? outputGroup : 0u;
}

unsigned VoiceEngine::updateNoise (ControlValues& c) noexcept
{
    auto& s = smoothed;
    const auto noiseRouting = std::clamp (s.noiseRouting.getNextValue(), 0.0f, 1.0f);
    const auto noiseGain = modulatedLevel (s.noiseGain.getNextValue(), ModDestination::noiseLevel);
    // The routing splits one gain between the before- and after-filter paths: routing 0.25 and
    // gain 1 give 0.75 pre and 0.25 post.
    c.noisePre = (1.0f - noiseRouting) * noiseGain;
    c.noisePost = noiseRouting * noiseGain;
    return anySmoothing (s.noiseRouting, s.noiseGain) ? noiseGroup : 0u;
}

float VoiceEngine::modulatedLevel (float level, ModDestination d) const noexcept
{
    // Level destinations in the matrix sums are dB offsets; a zero offset skips the conversion.
    const auto db = held.mod[d];
    return db != 0.0f ? level * decibelsToGain (db) : level;
}

void VoiceEngine::readParameters() noexcept
{
    const auto& p = voiceParameters;
    auto& s = smoothed;
    const auto level = [] (float db) { return decibelsToGain (db); };
    const auto identity = [] (float x) { return x; };

    s.osc1Gain.setTargetValue (readOr (p.osc1Level, 1.0f, level));
    s.osc2Gain.setTargetValue (readOr (p.osc2Level, 1.0f, level));
    // The sub's level uses std::pow and turns silent only at -110 dB and below, unlike
    // decibelsToGain's -90 dB cut.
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
    // The controller atomics are read once per block; their smoothers spread each change over the
    // block's samples.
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

    // Shape and sync are held for the block, and updateLfo compares them along with the rate and
    // phase.
    lfoShape = readIndex (lfoShapeParameter);
    lfoSync = readIndex (lfoSyncParameter) == 1;

    // Index 1 is the filter envelope. Its times go through smoothers, whose current values
    // applyEnvelopeParameters then hands to the envelope.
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
        // Amounts are clamped to -1..1; the source, destination and curve are taken as indices
        // unchanged.
        slot.amount = std::clamp (readRaw (p.amount), -1.0f, 1.0f);
        slot.curve = readIndex (p.curve);
    }

    activeModSlots.pickFrom (modSlots);
    held.mod = {}; // what other slots added
    sourcesRead = 0;
    groupsOfSource = {};

    for (const auto& slot : activeModSlots)
    {
        // Source 0 and out-of-range sources add nothing to the read mask, so they never trigger a
        // re-evaluation.
        if (slot.source > 0 && slot.source < numModSources)
        {
            sourcesRead |= 1u << slot.source;
            // Records which control groups a source's slots reach, so that a move in that source
            // marks only those groups stale.
            groupsOfSource[static_cast<size_t> (slot.source)] |= controlGroupOfDestination[static_cast<size_t> (slot.destination)];
        }
    }

    // Without a slot reading the LFO, controlStep only advances it and skips computing its value.
    lfoInUse = (sourcesRead & (1u << static_cast<int> (ModSource::lfo1))) != 0;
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

    // The amplitude envelope takes raw parameter values, while the filter envelope takes the
    // smoothers' current values.
    ampEnvelope.setParameters (rawParameters (envelopeParameters[0]));

    filterEnvelope.setParameters ({ smoothed.filterAttack.getCurrentValue(), smoothed.filterDecay.getCurrentValue(),
                                    smoothed.filterSustain.getCurrentValue(), smoothed.filterRelease.getCurrentValue() });

    const auto osc1Times = rawParameters (envelopeParameters[2]);
    // The same times go to the oscillator's own DCW envelope and to the control-rate copy that
    // feeds the matrix, so both run alike.
    osc1.dcwEnvelope.setParameters (osc1Times);
    dcw1Envelope.setParameters (osc1Times);

    const auto osc2Times = rawParameters (envelopeParameters[3]);
    osc2.dcwEnvelope.setParameters (osc2Times);
    dcw2Envelope.setParameters (osc2Times);
}

float VoiceEngine::waveGain (int wave) const noexcept
{
    return wave >= 0 && wave < numWaves ? waveGains[wave] : 1.0f;
}

void VoiceEngine::applySourceChoices() noexcept
{
    const auto& p = voiceParameters;
    const auto wave1 = readIndex (p.osc1Wave);
    const auto wave2 = readIndex (p.osc2Wave);

    osc1.wave = wave1;
    // Each oscillator's normalisation gain follows its waveform index.
    osc1.normalisationGain = waveGain (wave1);
    osc2.wave = wave2;
    osc2.normalisationGain = waveGain (wave2);
    sub.pdMode = readIndex (p.subMode);
    sub.wave = readIndex (p.subWave);

    noise.colour = readIndex (p.noiseColour);
}

void VoiceEngine::applyBlockChoices() noexcept
{
    applySourceChoices();

    const auto& p = voiceParameters;
    const auto driveMode = readIndex (p.driveMode);
    const auto filterModel = readIndex (p.filterModel);

    // Both the primary and the alternate stage get the mode and model, so a drive-position
    // crossfade runs matching stages.
    for (auto* stage : { &drive, &driveAlt })
        stage->selectMode (driveMode);

    for (auto* stage : { &filter, &filterAlt })
        stage->selectModel (filterModel);

    // A changed position remembers the old one and starts a fade of positionFadeLength; an
    // unchanged value leaves any running fade alone.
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
    osc1.syncEnabled = readRaw (p.syncOsc1) > 0.5f;
    osc2.syncEnabled = readRaw (p.syncOsc2) > 0.5f;

    const auto driveMode = readIndex (p.driveMode);
    const auto filterModel = readIndex (p.filterModel);

    // Jumps instead of selecting, and cancels both fades, so a note starts with no crossfade in
    // progress.
    for (auto* stage : { &drive, &driveAlt })
        stage->jumpToMode (driveMode);

    for (auto* stage : { &filter, &filterAlt })
        stage->jumpToModel (filterModel);

    drivePosition = previousDrivePosition = readIndex (p.drivePosition);
    subRouting = previousSubRouting = readIndex (p.subRouting);
    positionFadeRemaining = 0;
    routingFadeRemaining = 0;
}

void VoiceEngine::updateVelocityScalings() noexcept
{
    const auto& p = voiceParameters;
    // The scale runs from 1 down to velocity. At velocity 0.5 with amount 1 it is 0.5; with amount
    // 0 it stays 1.
    filterEnvelopeVelocityScale = 1.0f + (velocity - 1.0f) * std::clamp (readRaw (p.velToFilterEnv), 0.0f, 1.0f);
    driveVelocityScale = 1.0f + (velocity - 1.0f) * std::clamp (readRaw (p.velToDrive), 0.0f, 1.0f);
}

void VoiceEngine::updateGlide() noexcept
{
    const auto time = readRaw (voiceParameters.glideTime);
    // Glide times of zero or below give coefficient 1, an instant jump. Times are capped at 2 s;
    // at 48000 Hz and 0.1 s the coefficient is about 0.000208.
    glideCoefficient = time <= 0.0f ? 1.0f : static_cast<float> (1.0 - std::exp (-1.0 / (sampleRate * std::min (time, 2.0f))));
}

void VoiceEngine::snapSmoothers() noexcept
{
    // Each smoother's current value becomes its target, so the next steps see no movement and can
    // skip every group.
    smoothed.forEach ([] (auto& smoother) { smoother.setCurrentAndTargetValue (smoother.getTargetValue()); });
}

void VoiceEngine::updateLfo (float rateHz, float rateParameter, float phaseDegrees) noexcept
{
    const LfoArguments arguments { rateHz, rateParameter, phaseDegrees, lfoShape, lfoSync };

    // The same arguments would leave the LFO as it is (a tempo change recomputes the increment itself).
    if (arguments == lastLfoArguments)
        return;

    lastLfoArguments = arguments;
    // The unmodulated rate is mapped to 0..1 over 0.05..20 Hz for the LFO's sync choice, and
    // cached because it rarely changes.
    const auto normalised = rateNormalisation (rateParameter, [this] (float rate) { return lfoRateRange.convertTo0to1 (rate); });
    lfo.update (rateHz, normalised, arguments.shape, arguments.sync, phaseDegrees);
}

float VoiceEngine::decibelsToGain (float db) noexcept
{
    // Levels of -90 dB and below give exactly 0; otherwise the result is 10^(db/20).
    return db > -90.0f ? fastPowFromLog2 (log2Of10, db * 0.05f) : 0.0f;
}

float VoiceEngine::noteToFrequency (float note) noexcept
{
    // Equal temperament with note 69 at 440 Hz: note 60 gives about 261.6 Hz, and fractional notes
    // glide smoothly between.
    return 440.0f * fastExp2 ((note - 69.0f) / 12.0f);
}
} // namespace vantles::engine
