#pragma once

#include "engine/ControlGroups.h"
#include "engine/DcBlocker.h"
#include "engine/DriveStage.h"
#include "engine/FilterStage.h"
#include "engine/HalfBandDownsampler.h"
#include "engine/Lfo.h"
#include "engine/ModulationMatrix.h"
#include "engine/NoiseSource.h"
#include "engine/PdOscillator.h"
#include "engine/PdWaveform.h"
#include "engine/RawParameterValues.h"
#include "engine/SubOscillator.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <limits>
#include <vector>

namespace vantles::engine
{
/** The synthesizer's single voice: monophonic with glide and legato, every source and stage a left/right pair,
    oscillators, sub, pre-filter noise, drive and filter at twice the host rate. The processor prepares it,
    forwards its notes and controller inputs, and asks it to add its output to ranges of a buffer. */
class VoiceEngine
{
public:
    /** Caches the parameters it reads from the given state, which must outlive the engine. */
    explicit VoiceEngine (juce::AudioProcessorValueTreeState& parameterState);

    /** Prepares every unit for a host rate and block size; envelopes, the last note and the pitch persist. */
    void prepare (double newSampleRate, int maximumBlockSize);

    /** Adds the voice's output to the buffer from startSample for numSamples samples; does nothing while silent. */
    void render (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept;

    /** Starts a note (MIDI note, velocity 0..1); a legato note only moves the pitch target. */
    void noteOn (int note, float noteVelocity, bool legato) noexcept;

    /** Releases every envelope; the voice sounds on until the amplitude envelope is idle. */
    void allNotesOff() noexcept;

    /** The delay of the voice's down-sampling filter in host samples, truncated. */
    int getLatencySamples() const noexcept;

    /** Sets the 31 smoothers' targets from the parameters and controller inputs, and reads the LFO's shape and
        sync switch for the block. */
    void readParameters() noexcept;

    /** Copies the four matrix slots from their parameters. */
    void readModSlots() noexcept;

    /** Gives the amplitude, filter and DCW envelopes their current times and levels. */
    void applyEnvelopeParameters() noexcept;

    /** The choices a block may change: waveforms, noise colour, and drive mode, filter model, drive position
        and sub routing with their crossfades. */
    void applyBlockChoices() noexcept;

    /** Every choice at once, without crossfades, with the envelope parameters and the sync switches (note-on). */
    void applyAllChoices() noexcept;

    /** Recomputes the velocity scalings of the filter envelope and the drive. */
    void updateVelocityScalings() noexcept;

    /** Recomputes the one-pole glide coefficient from "glideTime". */
    void updateGlide() noexcept;

    /** Jumps every smoother to its target. */
    void snapSmoothers() noexcept;

    /** Applies the LFO parameters: the (modulated) rate in Hz, the unmodulated rate that picks the sync
        division, and the phase offset in degrees. */
    void updateLfo (float rateHz, float rateParameter, float phaseDegrees) noexcept;

    /** Frequency in Hz of a (fractional) MIDI note. */
    static float noteToFrequency (float note) noexcept;

    /** Gain of a level in dB; -90 dB and below is silence. */
    static float decibelsToGain (float db) noexcept;

    using LinearSmoother = juce::SmoothedValue<float>;
    using MultiplicativeSmoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative>;

    /** The 31 smoothed values, one step per host sample. */
    struct Smoothers
    {
        template <typename Function>
        void forEach (Function&& f)
        {
            f (osc1Gain); f (osc2Gain); f (subGain); f (driveDb); f (detuneCents); f (detuneHz); f (osc1DcwDepth);
            f (osc2DcwDepth); f (drift); f (subDcw); f (cutoff); f (resonance); f (filterEnvAmount); f (outputGain);
            f (modWheel); f (aftertouch); f (pitchBend); f (lfoRate); f (lfoDepth); f (lfoPhase); f (noiseGain);
            f (noiseRouting); f (osc1PulseWidth); f (osc2PulseWidth); f (driveMakeup); f (driveOn); f (filterOn);
            f (filterAttack); f (filterDecay); f (filterSustain); f (filterRelease);
        }

        LinearSmoother osc1Gain, osc2Gain, subGain, driveDb, detuneCents, detuneHz, osc1DcwDepth, osc2DcwDepth;
        LinearSmoother drift, subDcw;
        MultiplicativeSmoother cutoff;
        LinearSmoother resonance, filterEnvAmount, outputGain, modWheel, aftertouch, pitchBend, lfoRate, lfoDepth;
        LinearSmoother lfoPhase, noiseGain, noiseRouting, osc1PulseWidth, osc2PulseWidth, driveMakeup, driveOn;
        LinearSmoother filterOn, filterAttack, filterDecay, filterSustain, filterRelease;
    };

    using RawValue = RawParameter;

    /** Raw values of the four parameters of one matrix slot. */
    struct SlotParameters
    {
        RawValue source, destination, amount, curve;
    };

    /** Raw values of one envelope's attack, decay, sustain and release. */
    struct EnvelopeParameters
    {
        RawValue attack, decay, sustain, release;
    };

    /** Raw values of the parameters read at block start and at note-on. */
    struct VoiceParameters
    {
        RawValue osc1Wave, osc2Wave, osc1Level, osc2Level;
        RawValue osc1DcwDepth, osc2DcwDepth, osc1PulseWidth, osc2PulseWidth;
        RawValue syncOsc1, syncOsc2, osc2Detune, osc2DetuneHz;
        RawValue detuneMode, osc2PhaseOffset, oscDrift;
        RawValue subMode, subWave, subDcwDepth, subLevel, subRouting;
        RawValue noiseLevel, noiseColour, noiseRouting, mode;
        RawValue driveEnabled, drive, velToDrive, driveGain;
        RawValue driveMode, drivePosition, filterEnabled, filterCutoff;
        RawValue filterReso, filterEnvAmount, velToFilterEnv, filterModel;
        RawValue glideTime, phaseMode, stereoMode, octave;
        RawValue outputGain, lfo1Rate, lfo1Depth, lfo1Phase, lfo1Retrig;
    };

    /** What the control step hands to the oversampled loops for one host sample. */
    struct ControlValues
    {
        float osc1Gain = 0.0f, osc2Gain = 0.0f, subGain = 0.0f;
        float driveMakeup = 1.0f, driveMix = 0.0f, filterMix = 0.0f;
        float noisePre = 0.0f, noisePost = 0.0f;
        float frequency = 0.0f, osc2LeftFrequency = 0.0f, osc2RightFrequency = 0.0f, subIncrement = 0.0f;
        float osc1Dcw = 0.0f, osc2Dcw = 0.0f, drift = 0.0f, subDcw = 0.0f, osc1PulseWidth = 0.5f, osc2PulseWidth = 0.5f;
        float driveGain = 1.0f, cutoffHz = 20.0f, resonance = 0.0f;
    };

    /** The last result of a costly function of one float, which mostly sees the same argument sample after sample. */
    struct CachedFunction
    {
        template <typename Function>
        float operator() (float x, Function&& f) noexcept
        {
            if (! (x == argument))
            {
                argument = x;
                result = f (x);
            }

            return result;
        }

        float argument = std::numeric_limits<float>::quiet_NaN();
        float result = 0.0f;
    };

    /** The arguments of the last LFO update, which a steady rate and phase repeat every sample. */
    struct LfoArguments
    {
        bool operator== (const LfoArguments& other) const noexcept
        {
            return rateHz == other.rateHz && rateParameter == other.rateParameter && phaseDegrees == other.phaseDegrees
                && shape == other.shape && sync == other.sync;
        }

        float rateHz = 0.0f, rateParameter = -1.0f, phaseDegrees = 0.0f;
        int shape = -1;
        bool sync = false;
    };

    /** What the control groups were last computed from besides the smoothers, so that a sample can repeat the
        groups whose inputs did not move. */
    struct HeldControl
    {
        std::array<float, numModSources> sources {}; // as the matrix last read them
        ModulationSums mod;
        double pitch = 0.0;
        float filterEnvelopeLevel = 0.0f;
        float cutoffEnvelopeFactor = 0.0f; // semitones per unit of the filter envelope
        float outputLevel = 0.0f;
    };

    /** Switches read once per block. */
    struct BlockSwitches
    {
        bool ring = false, detuneInHz = false, monoDetune = false, autoMakeup = false;
    };

    juce::AudioProcessorValueTreeState* parameters = nullptr;
    // Built with the engine, so that the first note does not build it on the audio thread.
    const float* waveGains = waveNormalisationGains();

    // Every pair runs its left and right side in the lanes of one unit.
    StereoPdOscillator osc1, osc2;
    SubOscillator sub; // the left and right sub oscillators always play alike, so one plays for both
    StereoDcBlocker mixDcBlocker;
    StereoDcBlocker outputDcBlocker;
    StereoDriveStage drive;
    StereoFilterStage filter;
    StereoNoiseSource noise;
    StereoDriveStage driveAlt; // run beside the primary pair while the drive position changes
    StereoFilterStage filterAlt;
    juce::ADSR ampEnvelope, filterEnvelope, dcw1Envelope, dcw2Envelope;
    bool released = false; // between allNotesOff and the next note
    double releasedSeconds = 0.0; // how long the envelopes have been releasing since allNotesOff
    Lfo lfo;
    HalfBandDownsampler downsampler;

    Smoothers smoothed;

    RawValue autoMakeupParameter;
    std::atomic<float> modWheel { 0.0f };
    std::atomic<float> aftertouch { 0.0f };
    float pitchBendSemitones = 0.0f;
    float tempoBpm = 0.0f;

    double sampleRate = 44100.0;
    double currentPitch = 0.0; // double, so that a slow glide does not stall short of its target
    float targetPitch = 0.0f;
    float glideCoefficient = 1.0f;
    float velocity = 1.0f;
    LinearSmoother velocitySource; // the matrix's velocity: glides to a new note's velocity while the voice sounds
    float keyValue = 0.5f;
    float filterEnvelopeVelocityScale = 1.0f;
    float driveVelocityScale = 1.0f;
    int lastNote = -1;
    int drivePosition = 0, previousDrivePosition = 0;
    int subRouting = 0, previousSubRouting = 0;
    int positionFadeRemaining = 0, positionFadeLength = 1;
    int routingFadeRemaining = 0, routingFadeLength = 1;
    int fadeInLength = 1, fadeInRemaining = 0;

    std::array<ModSlot, 4> modSlots {};
    ActiveModSlots activeModSlots; // the slots that take part
    std::array<SlotParameters, 4> slotParameters {};
    RawValue lfoShapeParameter;
    RawValue lfoSyncParameter;
    int lfoShape = 0;     // "lfo1Shape" and "lfo1Sync" as read for the block
    bool lfoSync = false;
    juce::NormalisableRange<float> lfoRateRange { 0.05f, 20.0f };
    juce::Range<float> outputLevelLimits { 0.001f, 1.9952623f }; // gains at the ends of "outputGain" (-60..6 dB)
    float lfoRateModulation = 0.0f;
    float lfoDepthModulation = 0.0f;
    float osc2PhaseModulation = 0.0f;
    // amp, filter, osc1Dcw, osc2Dcw
    std::array<EnvelopeParameters, 4> envelopeParameters {};
    VoiceParameters voiceParameters;

    std::vector<float> gainPerSample;
    std::vector<Lanes> noisePost; // the noise's after-filter share, per host sample
    std::vector<Lanes> mixed, subPost; // the stages' input (then output) and the sub's share after them, per 2x sample
    std::vector<ControlValues> controlFrames;     // one per host sample of the block

    // The sources run in chunks: stepped sample by sample, then their waveforms computed for the chunk at once.
    static constexpr int sourceChunkLength = PdOscillatorRun::capacity / 2; // host samples
    PdOscillatorRun osc1Run, osc2Run;

    /** The sub's samples of a chunk. */
    struct SubRun
    {
        std::array<float, PdOscillatorRun::capacity> phase {}, amount {}, value {};
    };

    SubRun subRun;
    std::array<Lanes, 3 * sourceChunkLength> noiseDraws {};

    ControlValues control; // the block's last control values
    BlockSwitches switches;
    CachedFunction rateNormalisation, pitchFrequency, detuneRatio, driveGainFromDb, bendRatio, cutoffRatio, autoMakeup;
    bool lfoInUse = true; // a slot that takes part reads the LFO
    unsigned sourcesRead = 0; // bit i: a matrix slot takes part with source i
    std::array<unsigned, numModSources> groupsOfSource {}; // the control groups each source's slots reach
    unsigned movingGroups = 0; // the control groups with a smoother still moving
    HeldControl held;
    float appliedCutoffHz = std::numeric_limits<float>::quiet_NaN(); // the primary filters' cutoff
    LfoArguments lastLfoArguments;

private:
    void renderBlock (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) noexcept;
    void controlSteps (int numSamples) noexcept;
    void controlStep (int j) noexcept;
    // The two groups that move nearly every sample (a bend, a glide, a cutoff sweep) are inlined into the control step.
    inline unsigned updatePitch (ControlValues& c) noexcept;
    unsigned updateShape (ControlValues& c) noexcept;
    unsigned updateLevels (ControlValues& c) noexcept;
    unsigned updateDrive (ControlValues& c) noexcept;
    inline unsigned updateFilter (ControlValues& c, float filterEnvelopeLevel) noexcept;
    unsigned updateOutput() noexcept;
    unsigned updateNoise (ControlValues& c) noexcept;
    float modulatedLevel (float level, ModDestination d) const noexcept;
    void renderSources (int start, int numSamples) noexcept;
    bool oscillatorsStepAlone (int start, int numSamples) const noexcept;
    void stepOscillatorsTogether (int start, int numSamples) noexcept;
    void applySourceControl (const ControlValues& c) noexcept;
    void runStages (int numSamples) noexcept;
    bool driveLeavesTheSignal (int start, int end) const noexcept;
    void applyStageControl (const ControlValues& c) noexcept;
    void applyPrimaryStageControl (const ControlValues& c, StereoDriveStage& driveStage, StereoFilterStage& filterStage,
                                   CutoffCoefficients& coefficients) noexcept;
    Lanes processChain (const ControlValues& c, int position, StereoDriveStage& driveStage, StereoFilterStage& filterStage,
                        Lanes x) noexcept;
    void applySourceChoices() noexcept;
    void resetPhases() noexcept;
    float shiftedPitch (int note) const noexcept;
    float waveGain (int wave) const noexcept;
};
} // namespace vantles::engine
