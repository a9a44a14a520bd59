/*
 * Drives a VoiceEngine directly, with a VantlesAudioProcessor held only for its parameter tree,
 * and checks pitch, envelopes, modulation, fades, latency, allocation and numeric limits.
 * EngineRig prepares an engine at a rate and block size, sets parameters through the host's
 * normalised path, and renders cleared buffers in blocks of the prepared size. Small helpers
 * measure pitch from rising zero crossings, RMS level, the largest step between neighbouring
 * samples and whether output stays finite and bounded. Most tests compare a rendering either with
 * a number worked out in the test or with a second rig given an equivalent setup, often bit for
 * bit. Order matters throughout: parameters set before noteOn or prepare are the ones the engine
 * takes at that point, and engine fields are read after render to see the state the last block
 * left.
 */
#include "AliasMeasure.h"
#include "AllocationGuard.h"

#include "engine/FilterCoefficients.h"
#include "engine/VoiceEngine.h"
#include "processor/VantlesAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using vantles::engine::leftLane;
using vantles::engine::rightLane;
using vantles::engine::VoiceEngine;

namespace
{
/** An engine driven directly, with the processor only as the owner of the parameter state. */
struct EngineRig
{
    // Defaults to 48 kHz and 256-sample blocks, the setting most tests rely on when they convert
    // seconds with samples().
    explicit EngineRig (double rate = 48000.0, int block = 256)
        : sampleRate (rate), blockSize (block)
    {
        // Runs after every member is built, so the engine reads the processor's parameters as they
        // stand at construction; a value that must be in place at prepare time needs a later
        // prepare call, as some tests make.
        engine.prepare (rate, block);
    }

    /** Sets a parameter in its own units (a choice by its index), as a host would. */
    void set (const juce::String& id, float value)
    {
        // An ASSERT in a void helper returns only from this helper, so an unknown id is reported
        // but the calling test carries on.
        auto* parameter = processor.apvts.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        // convertTo0to1 maps the value from the parameter's own range, so a choice is passed by
        // its index and a level in dB, and the host notification path is the one a real host would
        // take.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    /** Renders numSamples in blocks of the prepared size into a cleared buffer. */
    juce::AudioBuffer<float> render (int numSamples, int numChannels = 2)
    {
        // The buffer holds exactly numSamples, so the last block is the remainder: 1000 samples in
        // 256-sample blocks render as 256, 256, 256 and 232.
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        buffer.clear();

        // Each block starts at its offset in the same buffer, so the engine's start argument is
        // exercised on every block after the first.
        for (int start = 0; start < numSamples; start += blockSize)
            engine.render (buffer, start, std::min (blockSize, numSamples - start));

        return buffer;
    }

    // Truncates toward zero: 0.05 s at 48 kHz gives 2400 samples, and 0.25 / 55 s gives 218 rather
    // than 218.18.
    int samples (double seconds) const { return static_cast<int> (seconds * sampleRate); }

    double sampleRate;
    int blockSize;
    VantlesAudioProcessor processor;
    // Declared after processor so that apvts exists when the engine is bound to it; reordering
    // these two members would hand the engine an unconstructed parameter tree.
    VoiceEngine engine { processor.apvts };
};

/** Whether two renderings hold equal samples in both channels; names the first sample that differs. */
testing::AssertionResult sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    // Reads only the first two channels and as many samples as a holds, so b must have at least
    // that many; the comparison is written as a negated equality, so a NaN in both buffers counts
    // as a difference while +0 and -0 count as equal.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (! (a.getSample (channel, i) == b.getSample (channel, i)))
                return testing::AssertionFailure() << "channel " << channel << ", sample " << i << ": "
                                                   << a.getSample (channel, i) << " against " << b.getSample (channel, i);

    return testing::AssertionSuccess();
}

/** Mean frequency between the first and the last rising zero crossing, interpolated. */
double measureFrequency (const float* x, int start, int end, double sampleRate)
{
    // Positions are never negative when start is not, so -1 marks that no crossing has been seen
    // yet.
    double first = -1.0, last = -1.0;
    int crossings = 0;

    for (int i = start + 1; i < end; ++i)
    {
        // A rising crossing is a negative sample followed by one at zero or above, so each period
        // is counted once.
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            // Interpolates linearly between the two samples: with -0.25 then 0.75 the crossing
            // lies a quarter of the way, at (i - 1) + 0.25; the denominator is positive because
            // the second sample is not below zero and the first is.
            const auto position = (i - 1) + static_cast<double> (-x[i - 1]) / static_cast<double> (x[i] - x[i - 1]);

            if (first < 0.0)
                first = position;

            last = position;
            ++crossings;
        }
    }

    // n crossings enclose n - 1 periods: three crossings 218.18 samples apart at 48 kHz give 2 ×
    // 48000 / 218.18 ≈ 440 Hz. With fewer than two crossings there is no period and 0 is returned.
    return crossings > 1 ? (crossings - 1) * sampleRate / (last - first) : 0.0;
}

float rms (const float* x, int start, int end)
{
    // Accumulated in double so that long windows of small samples keep their precision before the
    // final conversion to float.
    double sum = 0.0;

    for (int i = start; i < end; ++i)
        sum += static_cast<double> (x[i]) * x[i];

    // An empty range divides by 1 instead of 0 and so returns 0.
    return static_cast<float> (std::sqrt (sum / std::max (1, end - start)));
}

float largestStep (const float* x, int start, int end)
{
    auto result = 0.0f;

    // Starting at index 1 or later keeps x[i - 1] inside the array; an empty range returns 0.
    for (int i = std::max (1, start); i < end; ++i)
        result = std::max (result, std::abs (x[i] - x[i - 1]));

    return result;
}

// The bound also rejects output that is finite but has run away, which a finiteness check alone
// would accept.
bool allFinite (const juce::AudioBuffer<float>& buffer, float bound)
{

    // Checks every channel the buffer has, so the mono renderings in the tests are covered as
    // well.
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (const auto x = buffer.getSample (channel, i); ! std::isfinite (x) || std::abs (x) > bound)
                return false;

    return true;
}
} // namespace

// An idle voice must add nothing to the buffer and must not clear it either, both before any note
// and after one has fully released.
TEST (VoiceEngine, IdleRenderLeavesTheBufferUntouched)
{
    EngineRig rig;
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    // A marker sample that only survives if render leaves samples it has no voice for untouched.
    buffer.setSample (0, 10, 0.25f);

    rig.engine.render (buffer, 0, 256);
    EXPECT_EQ (buffer.getSample (0, 10), 0.25f);
    EXPECT_EQ (buffer.getMagnitude (1, 0, 256), 0.0f);

    // After a note has released completely the voice is idle again.
    rig.engine.noteOn (60, 1.0f, false);
    // A short note, 2400 samples, so the oscillators have moved before the release.
    rig.render (rig.samples (0.05));
    rig.engine.allNotesOff();
    // Releasing all notes forgets the last key, which later tests rely on to tell a note from
    // silence from one played over a sounding voice.
    EXPECT_EQ (rig.engine.lastNote, -1);
    // Half a second with the default release is long enough here for the envelope to finish, which
    // the next assertion checks before the idle render.
    rig.render (rig.samples (0.5));
    ASSERT_FALSE (rig.engine.ampEnvelope.isActive());

    // Captured so the last assertion can show that an idle render does not advance the oscillators
    // either.
    const auto phase = rig.engine.osc1.phase[leftLane];
    rig.engine.render (buffer, 0, 256);
    EXPECT_EQ (buffer.getSample (0, 10), 0.25f);
    EXPECT_EQ (buffer.getMagnitude (1, 0, 256), 0.0f);
    EXPECT_EQ (rig.engine.osc1.phase[leftLane], phase);
}

// Each case plays one note with some settings and checks the measured pitch of each output against
// a fractional note plus an offset in Hz.
TEST (VoiceEngine, RendersThePitchOfTheNote)
{
    struct Case
    {
        const char* name;
        int note;
        std::vector<std::pair<const char*, float>> settings;
        float bend;
        float leftNote;     // expected pitch of the left output, as a fractional note ...
        float rightNote;    // ... and of the right one
        float leftOffsetHz; // added after the note's frequency (Hz detune)
        float rightOffsetHz;
    };

    // Oscillator 2 is made the loud one in the detune cases so that the crossings follow it.
    const std::vector<std::pair<const char*, float>> osc2Alone { { "osc1Level", -60.0f }, { "osc2Level", 0.0f } };
    // Prepends the oscillator-2-alone levels, so a case's own settings come after them and can
    // override them.
    const auto with = [&osc2Alone] (std::vector<std::pair<const char*, float>> extra)
    {
        extra.insert (extra.begin(), osc2Alone.begin(), osc2Alone.end());
        return extra;
    };

    // The octave cases encode the choice index as a shift: index 3 plays note 57 at 69 (one octave
    // up) and index 0 plays 93 at 69 (two down). The cent cases spread +50 cents as +0.5 left and
    // -0.5 right in the wide mode and keep -30 cents on both sides in mono; the Hz cases likewise
    // give ±10 Hz wide and -7 Hz on both sides in mono.
    const Case cases[] = {
        { "a4", 69, {}, 0.0f, 69.0f, 69.0f, 0.0f, 0.0f },
        { "octave +1", 57, { { "octave", 3.0f } }, 0.0f, 69.0f, 69.0f, 0.0f, 0.0f },
        { "octave -2", 93, { { "octave", 0.0f } }, 0.0f, 69.0f, 69.0f, 0.0f, 0.0f },
        { "bend +2", 60, {}, 2.0f, 62.0f, 62.0f, 0.0f, 0.0f },
        { "bend -1.5", 60, {}, -1.5f, 58.5f, 58.5f, 0.0f, 0.0f },
        { "cents wide", 69, with ({ { "osc2Detune", 50.0f }, { "stereoMode", 0.0f } }), 0.0f, 69.5f, 68.5f, 0.0f, 0.0f },
        { "cents mono", 69, with ({ { "osc2Detune", -30.0f }, { "stereoMode", 1.0f } }), 0.0f, 68.7f, 68.7f, 0.0f, 0.0f },
        { "hz wide", 69, with ({ { "detuneMode", 1.0f }, { "osc2DetuneHz", 10.0f }, { "stereoMode", 0.0f } }), 0.0f, 69.0f, 69.0f, 10.0f, -10.0f },
        { "hz mono", 69, with ({ { "detuneMode", 1.0f }, { "osc2DetuneHz", -7.0f }, { "stereoMode", 1.0f } }), 0.0f, 69.0f, 69.0f, -7.0f, -7.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EngineRig rig;

        for (const auto& [id, value] : c.settings)
            rig.set (id, value);

        // Written straight into the engine before noteOn, so the first sample already carries the
        // bend without any MIDI handling.
        rig.engine.pitchBendSemitones = c.bend;
        rig.engine.noteOn (c.note, 1.0f, false);
        const auto out = rig.render (rig.samples (0.5));
        // The first 0.1 s (4800 samples) is skipped so that attack and start-up transients do not
        // move the crossings.
        const auto start = rig.samples (0.1);

        const auto expectedLeft = VoiceEngine::noteToFrequency (c.leftNote) + c.leftOffsetHz;
        const auto expectedRight = VoiceEngine::noteToFrequency (c.rightNote) + c.rightOffsetHz;
        // The relative tolerance of 2e-4 allows about 0.088 Hz at 440 Hz.
        EXPECT_NEAR (measureFrequency (out.getReadPointer (0), start, out.getNumSamples(), rig.sampleRate), expectedLeft, expectedLeft * 2.0e-4);
        EXPECT_NEAR (measureFrequency (out.getReadPointer (1), start, out.getNumSamples(), rig.sampleRate), expectedRight, expectedRight * 2.0e-4);
    }
}

// A shifted target past either end of the MIDI range is clamped to it, while lastNote keeps the
// key actually played.
TEST (VoiceEngine, OctaveShiftClampsTheTarget)
{
    EngineRig rig;
    rig.set ("octave", 4.0f);
    // 120 shifted up lies beyond 127 whatever the exact shift, so the target clamps to 127.
    rig.engine.noteOn (120, 1.0f, false);
    EXPECT_EQ (rig.engine.targetPitch, 127.0f);
    EXPECT_EQ (rig.engine.lastNote, 120);

    rig.set ("octave", 0.0f);
    // Index 0 shifts down two octaves (as in the pitch test), so 10 - 24 = -14 clamps to 0.
    rig.engine.noteOn (10, 1.0f, false);
    EXPECT_EQ (rig.engine.targetPitch, 0.0f);
}

// Glide is a one-pole in semitones per sample; the test checks its coefficient, its position after
// one time constant and the settled pitch.
TEST (VoiceEngine, GlideFollowsItsOnePole)
{
    for (const auto glideTime : { 0.1f, 2.0f })
    {
        SCOPED_TRACE (glideTime);
        EngineRig rig;
        rig.set ("glideTime", glideTime);
        rig.engine.noteOn (48, 1.0f, false);
        // The first note has nothing to glide from, so its pitch is set at once.
        EXPECT_EQ (rig.engine.currentPitch, 48.0); // no glide out of silence

        rig.render (rig.samples (0.05));
        rig.engine.noteOn (60, 1.0f, false);

        // At 48 kHz and 0.1 s: 1 - exp(-1 / 4800) ≈ 2.083e-4 per sample.
        const auto coefficient = 1.0 - std::exp (-1.0 / (rig.sampleRate * glideTime));
        EXPECT_NEAR (rig.engine.glideCoefficient, coefficient, coefficient * 1.0e-6);

        const auto steps = rig.samples (glideTime);
        rig.render (steps);
        // After rate × time steps the remaining 12 semitones shrink by (1 - c)^steps ≈ e^-1, so
        // the pitch stands near 60 - 4.41 = 55.59.
        EXPECT_NEAR (rig.engine.currentPitch, 60.0 - 12.0 * std::pow (1.0 - coefficient, steps), 1.0e-4);

        // Ten time constants on, the note sounds at its own pitch.
        const auto out = rig.render (rig.samples (9.0 * glideTime + 0.3));
        const auto expected = VoiceEngine::noteToFrequency (60.0f);
        EXPECT_NEAR (measureFrequency (out.getReadPointer (0), out.getNumSamples() - rig.samples (0.25), out.getNumSamples(), rig.sampleRate),
                     expected, expected * 2.0e-4);
    }

    // Without a glide time the pitch jumps.
    EngineRig rig;
    // A fresh rig keeps the default glide time, which this part treats as no glide at all.
    rig.engine.noteOn (48, 1.0f, false);
    rig.render (256);
    rig.engine.noteOn (72, 1.0f, false);
    // A single sample is enough for the pitch to reach the new note.
    rig.render (1);
    EXPECT_EQ (rig.engine.currentPitch, 72.0);
}

// Runs both ways from one setup: a legato note keeps the oscillator phase and the envelope level,
// a retriggered one restarts both.
TEST (VoiceEngine, LegatoKeepsEnvelopesAndPhases)
{
    for (const auto legato : { true, false })
    {
        SCOPED_TRACE (legato ? "legato" : "retrigger");
        EngineRig rig;
        // A fast attack, 20 ms decay and sustain of 0.25 make the sustain level clearly lower than
        // the peak, so a restart shows as a rise.
        rig.set ("ampAttack", 0.001f);
        rig.set ("ampDecay", 0.02f);
        rig.set ("ampSustain", 0.25f);

        rig.engine.noteOn (60, 1.0f, false);
        const auto before = rig.render (rig.samples (0.3));
        // Measured from 0.2 to 0.3 s, well after the decay has reached sustain.
        const auto sustainLevel = rms (before.getReadPointer (0), rig.samples (0.2), rig.samples (0.3));
        const auto phase = rig.engine.osc1.phase[leftLane];
        // A phase above zero is needed for the retrigger's reset to zero to be visible.
        ASSERT_GT (phase, 0.0f);

        rig.engine.noteOn (64, 1.0f, legato);
        EXPECT_EQ (rig.engine.osc1.phase[leftLane], legato ? phase : 0.0f);
        EXPECT_EQ (rig.engine.targetPitch, 64.0f);

        // A restarted envelope climbs to full level before it decays to the sustain level again.
        const auto after = rig.render (rig.samples (0.01));
        // Taken over the whole 10 ms after the second note: a restarted envelope spends most of it
        // near full level, more than twice the sustain level of 0.25.
        const auto level = rms (after.getReadPointer (0), 0, after.getNumSamples());

        if (legato)
            EXPECT_NEAR (level, sustainLevel, sustainLevel * 0.05f);
        else
            EXPECT_GT (level, 2.0f * sustainLevel);
    }
}

// Releases mid-decay and checks that the release starts from the level reached, not from the
// sustain level, and falls linearly over the release time.
TEST (VoiceEngine, ReleaseFallsFromTheCurrentLevelOverTheReleaseTime)
{
    // Released mid-decay, with sustain levels that differ from the level the note has reached.
    for (const auto sustain : { 0.0f, 0.9f })
    {
        SCOPED_TRACE (sustain);
        EngineRig rig;
        rig.set ("ampAttack", 0.001f);
        // With sustain 0 a 4 s decay leaves the note still loud at 0.2 s; with sustain 0.9 a 1 ms
        // decay has already settled, so each case releases from a level other than where the decay
        // was headed.
        rig.set ("ampDecay", sustain > 0.5f ? 0.001f : 4.0f);
        rig.set ("ampSustain", sustain);
        rig.set ("ampRelease", 0.5f);

        rig.engine.noteOn (57, 1.0f, false);
        const auto held = rig.render (rig.samples (0.2));
        // A 10 ms window, 480 samples at 48 kHz, over which each level is measured.
        const auto window = rig.samples (0.01);
        const auto heldLevel = rms (held.getReadPointer (0), held.getNumSamples() - window, held.getNumSamples());

        rig.engine.allNotesOff();
        const auto released = rig.render (rig.samples (0.6));
        const auto levelAt = [&] (double seconds)
        {
            const auto start = rig.samples (seconds);
            return rms (released.getReadPointer (0), start, start + window);
        };

        EXPECT_NEAR (levelAt (0.0), heldLevel, heldLevel * 0.1f);
        // A quarter second into a 0.5 s release, a linear fall stands at half the held level.
        EXPECT_NEAR (levelAt (0.25), 0.5f * heldLevel, heldLevel * 0.1f);
        // The 0.6 s rendered outlasts the 0.5 s release, so the envelope must have finished.
        EXPECT_FALSE (rig.engine.ampEnvelope.isActive());
    }
}

TEST (VoiceEngine, DefaultVelocitySlotHalvesTheLevelAtVelocityZero)
{
    // Indexed by the velocity itself, 0 or 1.
    float levels[2] {};

    for (const auto velocity : { 0, 1 })
    {
        EngineRig rig;
        rig.engine.noteOn (60, static_cast<float> (velocity), false);
        const auto out = rig.render (rig.samples (0.3));
        levels[velocity] = rms (out.getReadPointer (0), rig.samples (0.1), out.getNumSamples());
    }

    EXPECT_GT (levels[1], 0.1f);
    // The ratio shows that velocity 0 plays at half the level of velocity 1 through the default
    // slot.
    EXPECT_NEAR (levels[0] / levels[1], 0.5f, 1.0e-3f);
}

TEST (VoiceEngine, ANewVelocityWhileTheVoiceSoundsGlidesInsteadOfStepping)
{
    // A plain cosine with its phase running on, so only the level could jump when the next note starts.
    EngineRig rig;
    // Phase mode index 0 leaves the phase running on a new note, so the later comparison sees only
    // a change of level.
    rig.set ("phaseMode", 0.0f);
    // Prepared again so the phase mode set after construction is taken.
    rig.engine.prepare (rig.sampleRate, rig.blockSize);
    rig.engine.noteOn (36, 1.0f, false);
    const auto steady = rig.render (rig.samples (0.3));
    const auto steadyPeak = steady.getMagnitude (0, rig.samples (0.1), rig.samples (0.2));
    // The largest step of the steady wave, used as the bound for a smooth transition.
    const auto steadyStep = largestStep (steady.getReadPointer (0), rig.samples (0.1), steady.getNumSamples());

    // Retrigger near a crest of the wave, where a level step is largest.
    auto last = 0.0f;

    // Renders 32-sample blocks until the last sample passes 80 % of the peak, at most 100 blocks,
    // so the new note starts near a crest.
    for (auto guard = 0; guard < 100 && std::abs (last) <= 0.8f * steadyPeak; ++guard)
        last = rig.render (32).getSample (0, 31);

    // The same key at a lower velocity and not legato, so the level changes while the pitch and
    // phase do not.
    rig.engine.noteOn (36, 0.2f, false);
    const auto after = rig.render (rig.samples (0.2));

    // The first new sample must follow on from the last old one no more steeply than the steady
    // wave moves.
    EXPECT_LT (std::abs (after.getSample (0, 0) - last), 1.5f * steadyStep);
    EXPECT_LT (largestStep (after.getReadPointer (0), 0, rig.samples (0.01)), 1.5f * steadyStep);
    // The default slot still scales the level by the new velocity: 0.5 + 0.5 × 0.2.
    EXPECT_NEAR (after.getMagnitude (0, rig.samples (0.1), rig.samples (0.1)) / steadyPeak, 0.6f, 0.02f);
}

// Each case renders three rigs: the soft note, a full-velocity note given the reduced value, and a
// full-velocity note with the original value, and requires the first two to match bit for bit and
// the third to differ.
TEST (VoiceEngine, VelocityScalesTheDriveAndTheFilterEnvelopeAmount)
{
    // A softer note sounds as a full-velocity note whose drive (or filter envelope amount) is scaled by
    // 1 + (velocity - 1) × "velToDrive" (or "velToFilterEnv"). The default slot is off, so velocity reaches nothing
    // else.
    struct Case
    {
        const char* name;
        const char* scaling;
        float scalingAmount;
        const char* scaled;
        float value, velocity;
        float valueAtFullVelocity;
    };

    // Worked through the formula: 12 × (1 + (0.5 - 1) × 1) = 6; 16 × (1 + (0.25 - 1) × 0.5) = 10;
    // 24 × 0.5 = 12; -32 × 0.625 = -20.
    const Case cases[] = {
        { "drive at half velocity", "velToDrive", 1.0f, "drive", 12.0f, 0.5f, 6.0f },
        { "drive, half the scaling, at a quarter", "velToDrive", 0.5f, "drive", 16.0f, 0.25f, 10.0f },
        { "filter envelope at half velocity", "velToFilterEnv", 1.0f, "filterEnvAmount", 24.0f, 0.5f, 12.0f },
        { "falling filter envelope, half the scaling, at a quarter", "velToFilterEnv", 0.5f, "filterEnvAmount", -32.0f,
          0.25f, -20.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EngineRig soft, scaledDown, unscaled;
        const struct
        {
            EngineRig* rig;
            float value, velocity;
        } plays[] = { { &soft, c.value, c.velocity },
                      { &scaledDown, c.valueAtFullVelocity, 1.0f },
                      { &unscaled, c.value, 1.0f } };

        for (const auto& play : plays)
        {
            play.rig->set ("mod1Source", 0.0f);
            // A low cutoff so that a change of filter envelope amount is audible in the output.
            play.rig->set ("filterCutoff", 400.0f);
            play.rig->set ("filterSustain", 1.0f);
            play.rig->set (c.scaling, c.scalingAmount);
            play.rig->set (c.scaled, play.value);
            play.rig->engine.noteOn (45, play.velocity, false);
        }

        const auto length = soft.samples (0.1);
        const auto played = soft.render (length);
        EXPECT_TRUE (sameSamples (played, scaledDown.render (length)));
        // Shows that the velocity had an audible effect, so the first comparison is not trivially
        // met.
        EXPECT_FALSE (sameSamples (played, unscaled.render (length)));
    }
}

// Drive set to 12 dB in both rigs; one uses auto make-up and the other a hand-set gain of the
// mode's share times 12 dB: 6, 6.6 and 4.8 dB.
TEST (VoiceEngine, AutoMakeupIsEachDriveModesShareOfTheDrive)
{
    // Auto make-up raises the driven signal by a share of the drive in dB: "soft" 0.5, "diode" 0.55, "fold" 0.4.
    // It sounds as that much make-up set by hand.
    const struct
    {
        const char* mode;
        float index, share;
    } cases[] = { { "soft", 0.0f, 0.5f }, { "diode", 1.0f, 0.55f }, { "fold", 2.0f, 0.4f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        EngineRig automatic, byHand;

        for (auto* rig : { &automatic, &byHand })
        {
            rig->set ("driveMode", c.index);
            rig->set ("drive", 12.0f);
        }

        automatic.set ("driveAutoMakeup", 1.0f);
        byHand.set ("driveGain", c.share * 12.0f);

        for (auto* rig : { &automatic, &byHand })
            rig->engine.noteOn (45, 1.0f, false);

        const auto a = automatic.render (automatic.samples (0.2));
        const auto b = byHand.render (byHand.samples (0.2));
        // The loudest sample scales the tolerance, so the comparison is relative to the signal
        // rather than absolute.
        const auto loudest = b.getMagnitude (0, b.getNumSamples());
        ASSERT_GT (loudest, 0.1f);

        // Compared within 1e-4 of the peak rather than bit for bit, since the two gains reach the
        // signal by different arithmetic.
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < a.getNumSamples(); ++i)
                ASSERT_NEAR (a.getSample (channel, i), b.getSample (channel, i), 1.0e-4f * loudest)
                    << channel << ", " << i;
    }
}

// Each turn is set before prepare in one rig and after prepare in the other; both must then play
// the same first 20 ms exactly.
TEST (VoiceEngine, ANoteFromSilenceSoundsAKnobTurnedMeanwhileWithoutItsRamp)
{
    // A knob turned while the voice is silent: the next note sounds as if the knob had always been there, with no
    // 5 ms ramp from the value the voice last had.
    const std::pair<const char*, float> turns[] = { { "outputGain", -30.0f },   { "osc1Level", -20.0f },
                                                    { "filterCutoff", 300.0f }, { "osc1DcwDepth", 1.0f },
                                                    { "drive", 18.0f },         { "osc2Detune", 40.0f } };

    for (const auto& [id, value] : turns)
    {
        SCOPED_TRACE (id);
        EngineRig turned, always;
        // Oscillator 2 is made audible in both rigs so that a turn of its detune changes the
        // output.
        always.set ("osc2Level", 0.0f);
        turned.set ("osc2Level", 0.0f);
        always.set (id, value);
        // Prepared again after the turn, so this rig starts from the turned value.
        always.engine.prepare (always.sampleRate, always.blockSize);
        turned.engine.prepare (turned.sampleRate, turned.blockSize);
        // Turned after prepare, while silent; the note that follows must not ramp from the old
        // value.
        turned.set (id, value);

        for (auto* rig : { &turned, &always })
            rig->engine.noteOn (57, 1.0f, false);

        const auto length = turned.samples (0.02);
        EXPECT_TRUE (sameSamples (turned.render (length), always.render (length)));
    }
}

// Each case reads one gain field after a single block, once with a pair of slots that reach -90 dB
// and once with a pair just short of it.
TEST (VoiceEngine, LevelModulationToMinus90DbSilencesItsSource)
{
    // Two mod-wheel slots of -0.75 each take a level down by 90 dB, which silences its source outright; -0.74 each
    // (-88.8 dB) leaves it quiet but there.
    using Observe = std::function<float (const VoiceEngine&)>;

    struct Case
    {
        const char* name;
        int destination;
        const char* level; // set to 0 dB
        Observe gain;
    };

    // The destination indices are used as the case names give them.
    const Case cases[] = {
        { "osc1 level", 8, "osc1Level", [] (const VoiceEngine& e) { return e.control.osc1Gain; } },
        { "osc2 level", 9, "osc2Level", [] (const VoiceEngine& e) { return e.control.osc2Gain; } },
        { "sub level", 6, "subLevel", [] (const VoiceEngine& e) { return e.control.subGain; } },
        { "noise level", 20, "noiseLevel",
          [] (const VoiceEngine& e) { return e.control.noisePre + e.control.noisePost; } },
    };

    for (const auto& c : cases)
    {
        // From the cases, one unit of amount is 60 dB: 2 × -0.75 = -1.5 gives -90 dB, 2 × -0.74 =
        // -1.48 gives -88.8 dB.
        for (const auto amount : { -0.75f, -0.74f })
        {
            SCOPED_TRACE (testing::Message() << c.name << ", " << amount);
            EngineRig rig;
            rig.set (c.level, 0.0f);

            for (const auto slot : { "2", "3" })
            {
                rig.set (juce::String ("mod") + slot + "Source", 3.0f); // mod wheel
                rig.set (juce::String ("mod") + slot + "Dest", static_cast<float> (c.destination));
                rig.set (juce::String ("mod") + slot + "Amount", amount);
            }

            // Set before noteOn so that the first block's control values already see the wheel.
            rig.engine.modWheel = 1.0f;
            rig.engine.noteOn (57, 1.0f, false);
            // One block is enough for the control values to be computed and stored in control.
            rig.render (rig.blockSize);

            if (amount == -0.75f)
                EXPECT_EQ (c.gain (rig.engine), 0.0f);
            else
                EXPECT_NEAR (c.gain (rig.engine), std::pow (10.0f, -88.8f / 20.0f),
                             1.0e-3f * std::pow (10.0f, -88.8f / 20.0f));
        }
    }
}

// Changing the drive position starts a fade counted in oversampled samples; a change back during
// the fade restarts it from the order that was fading in.
TEST (VoiceEngine, ADrivePositionChangeDuringItsFadeFadesAgainFromTheOrderFadingIn)
{
    EngineRig rig;
    rig.engine.noteOn (45, 1.0f, false);
    rig.render (rig.blockSize);
    // Read after one block so the length from prepare is what the fade uses.
    const auto length = rig.engine.positionFadeLength;

    rig.set ("drivePosition", 1.0f);
    rig.render (64);
    ASSERT_EQ (rig.engine.previousDrivePosition, 0);
    // 64 host samples are 128 oversampled ones, so 128 of the fade have run.
    ASSERT_EQ (rig.engine.positionFadeRemaining, length - 128); // two oversampled samples per host sample

    // Changed back halfway: the order that was fading in fades out, over the whole length again.
    rig.set ("drivePosition", 0.0f);
    rig.render (32);
    EXPECT_EQ (rig.engine.drivePosition, 0);
    EXPECT_EQ (rig.engine.previousDrivePosition, 1);
    // The restarted fade has run 32 host samples, 64 oversampled, of its whole length.
    EXPECT_EQ (rig.engine.positionFadeRemaining, length - 64);
}

// Each case plays one note, optionally lets it die out, then plays a second and compares the
// oscillator and LFO state with the expected restarts.
TEST (VoiceEngine, PhaseModesDecideWhichNotesRestartTheOscillatorsAndTheLfo)
{
    // "per" restarts the oscillators and the LFO at every note that is not legato, "first" only at a note from
    // silence, "free" never; a restarted sample-and-hold LFO draws a fresh value. "retrig" restarts the LFO once
    // more, so with both it draws twice.
    struct Case
    {
        const char* name;
        float phaseMode, retrig;
        bool fromSilence, restartsOscillators;
        int lfoRestarts;
    };

    // Phase mode indices as the case names give them: 2 is "per", 1 is "first", 0 is "free".
    const Case cases[] = {
        { "per, from silence", 2.0f, 0.0f, true, true, 1 },
        { "per, while sounding", 2.0f, 0.0f, false, true, 1 },
        { "per and retrig", 2.0f, 1.0f, false, true, 2 },
        { "first, from silence", 1.0f, 0.0f, true, true, 1 },
        { "first, while sounding", 1.0f, 0.0f, false, false, 0 },
        { "first and retrig, while sounding", 1.0f, 1.0f, false, false, 1 },
        { "free, from silence", 0.0f, 0.0f, true, false, 0 },
        { "free, while sounding", 0.0f, 0.0f, false, false, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EngineRig rig;
        rig.set ("phaseMode", c.phaseMode);
        rig.set ("lfo1Retrig", c.retrig);
        rig.set ("lfo1Shape", 3.0f); // s&h, so slow that it draws no value of its own meanwhile
        rig.set ("lfo1Rate", 0.05f);
        // A 90 degree offset puts oscillator 2's restarted phase at 0.25, distinct from oscillator
        // 1's 0.
        rig.set ("osc2PhaseOffset", 90.0f);
        rig.engine.noteOn (45, 1.0f, false);
        rig.render (rig.samples (0.1));

        if (c.fromSilence)
        {
            rig.engine.allNotesOff();
            // One second of the default release, checked below, so that the next note is one from
            // silence.
            rig.render (rig.samples (1.0));
            ASSERT_FALSE (rig.engine.ampEnvelope.isActive());
        }

        auto& e = rig.engine;
        const auto osc1 = e.osc1.phase, osc2 = e.osc2.phase;
        const auto sub = e.sub.phase;
        // A copy of the LFO as it stands; resetting it the expected number of times gives the
        // state the engine's LFO must match field by field, including the random state.
        auto lfo = e.lfo;
        // Both phases must be above zero so that a reset to zero can be told from none.
        ASSERT_GT (lfo.phase, 0.0f);
        ASSERT_GT (osc1[leftLane], 0.0f);

        for (int i = 0; i < c.lfoRestarts; ++i)
            lfo.resetPhase (0.0f);

        // Not legato, so only the phase mode and the retrig switch decide the restarts.
        e.noteOn (52, 1.0f, false);

        for (const auto lane : { leftLane, rightLane })
        {
            EXPECT_EQ (e.osc1.phase[lane], c.restartsOscillators ? 0.0f : osc1[lane]);
            EXPECT_FLOAT_EQ (e.osc2.phase[lane], c.restartsOscillators ? 0.25f : osc2[lane]);
        }

        EXPECT_EQ (e.sub.phase, c.restartsOscillators ? 0.0f : sub);
        EXPECT_EQ (e.lfo.phase, lfo.phase);
        EXPECT_EQ (e.lfo.sampleAndHoldValue, lfo.sampleAndHoldValue);
        EXPECT_EQ (e.lfo.randomState, lfo.randomState);
    }
}

// The first case is the reference level; every later case is measured in dB against it, so the
// cases' order matters.
TEST (VoiceEngine, RingModeMultipliesTheOscillators)
{
    // Two equal cosines (saws without DCW) multiplied give twice their pitch (their difference is DC, which the DC
    // blockers take out), at the product of both gains; mixed, they keep the note's pitch.
    struct Case
    {
        const char* name;
        float mode, osc1Level, osc2Level;
        float pitchRatio, levelDb; // level against ring mode with both at 0 dB
    };

    // Levels follow the product of both gains: -6 and -12 dB give -18 dB; mixing both at 0 dB
    // plays 12 dB above the ring product.
    const Case cases[] = {
        { "ring", 1.0f, 0.0f, 0.0f, 2.0f, 0.0f },
        { "ring, osc 1 at -6 dB", 1.0f, -6.0f, 0.0f, 2.0f, -6.0f },
        { "ring, osc 2 at -12 dB", 1.0f, 0.0f, -12.0f, 2.0f, -12.0f },
        { "ring, both down", 1.0f, -6.0f, -12.0f, 2.0f, -18.0f },
        { "mix", 0.0f, 0.0f, 0.0f, 1.0f, 12.0f },
    };

    const auto note = 69; // high enough for the DC blockers to leave both pitches at the same level
    float reference = 0.0f;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EngineRig rig;
        rig.set ("mode", c.mode);
        rig.set ("osc1Level", c.osc1Level);
        rig.set ("osc2Level", c.osc2Level);
        rig.engine.noteOn (note, 1.0f, false);
        const auto out = rig.render (rig.samples (0.4));
        // The level and pitch are measured over the second 0.2 s, after the DC blockers have
        // settled.
        const auto start = rig.samples (0.2);

        const auto expectedHz = c.pitchRatio * VoiceEngine::noteToFrequency (static_cast<float> (note));
        EXPECT_NEAR (measureFrequency (out.getReadPointer (0), start, out.getNumSamples(), rig.sampleRate), expectedHz,
                     expectedHz * 2.0e-4);

        const auto level = rms (out.getReadPointer (0), start, out.getNumSamples());

        // Only the first case sets the reference, which is why its expected level is 0 dB.
        if (reference == 0.0f)
            reference = level;

        EXPECT_NEAR (juce::Decibels::gainToDecibels (level / reference), c.levelDb, 0.1f);
    }
}

// With sustain 0 the held note is silent yet its envelope stays active and its oscillators keep
// running, so a next key glides instead of starting from silence.
TEST (VoiceEngine, ASustainOfZeroKeepsTheHeldVoiceRunningSilently)
{
    EngineRig rig;
    rig.set ("ampDecay", 0.01f);
    rig.set ("ampSustain", 0.0f);
    rig.set ("glideTime", 0.1f);
    rig.engine.noteOn (48, 1.0f, false);
    rig.render (rig.samples (0.2)); // past the decay

    const auto phase = rig.engine.osc1.phase[leftLane];
    const auto held = rig.render (rig.samples (0.1));
    // After the 10 ms decay the output is exactly zero, not merely quiet.
    EXPECT_EQ (held.getMagnitude (0, held.getNumSamples()), 0.0f);
    EXPECT_TRUE (rig.engine.ampEnvelope.isActive());
    // A changed phase shows the oscillators advanced while the voice was silent.
    EXPECT_NE (rig.engine.osc1.phase[leftLane], phase);

    // So the next key is no note from silence: it glides from the held note's pitch.
    rig.engine.noteOn (60, 1.0f, false);
    // Still 48 right after noteOn: the pitch glides from there instead of jumping as a note from
    // silence would.
    EXPECT_EQ (rig.engine.currentPitch, 48.0);
    const auto next = rig.render (rig.samples (0.05));
    EXPECT_GT (next.getMagnitude (0, next.getNumSamples()), 0.1f);
}

// Each case routes the mod wheel through slot 2 to one destination, plays note 69 (440 Hz) and
// reads the field that destination moves.
TEST (VoiceEngine, EachModulationDestinationMovesItsTarget)
{
    using Observe = std::function<float (VoiceEngine&)>;

    struct Case
    {
        int destination;
        float amount;
        std::vector<std::pair<const char*, float>> settings;
        Observe observe;
        float expected;
    };

    // The output gain level the expectations for the output destinations are built on, 10^(-6 /
    // 20).
    const auto outputGain = std::pow (10.0f, -6.0f / 20.0f);
    const auto minus30Db = std::pow (10.0f, -30.0f / 20.0f);
    const auto ladderG = [] (VoiceEngine& e) { return e.filter.moogG; };
    // The last sample of the second 256-sample block.
    const auto lastGain = [] (VoiceEngine& e) { return e.gainPerSample[255]; };

    // Worked values from the cases: 0.25 on the cutoff takes 1000 Hz to 2000 Hz at the doubled
    // rate of 96 kHz; 0.25 on the pitch takes 440 Hz to 880 Hz; 0.5 on oscillator 2's cents detune
    // gives +50 cents; 0.5 on the Hz detune gives +10 Hz; -0.5 on a level gives -30 dB; 0.3 on
    // resonance gives 3.95 × 0.3.
    const Case cases[] = {
        { 1, 0.25f, { { "filterCutoff", 1000.0f } }, ladderG, vantles::engine::prewarpedCutoff (2000.0f, 96000.0) },
        { 2, 0.5f, {}, [] (VoiceEngine& e) { return e.drive.gain; }, std::pow (10.0f, 12.0f / 20.0f) },
        { 3, -0.5f, {}, lastGain, outputGain * 0.5f },
        { 4, 0.3f, {}, [] (VoiceEngine& e) { return e.osc1.dcwDepth; }, 0.3f },
        { 5, 0.3f, {}, [] (VoiceEngine& e) { return e.osc2.dcwDepth; }, 0.3f },
        { 6, -0.5f, { { "subLevel", 0.0f } }, [] (VoiceEngine& e) { return e.control.subGain; }, minus30Db },
        { 7, 0.25f, {}, [] (VoiceEngine& e) { return e.osc1.frequency[leftLane]; }, 880.0f },
        { 8, -0.5f, {}, [] (VoiceEngine& e) { return e.control.osc1Gain; }, minus30Db },
        { 9, -0.5f, { { "osc2Level", 0.0f } }, [] (VoiceEngine& e) { return e.control.osc2Gain; }, minus30Db },
        { 10, 0.5f, {}, [] (VoiceEngine& e) { return e.osc2.frequency[rightLane]; }, 440.0f * std::exp2 (50.0f / 1200.0f) },
        { 11, 0.5f, { { "detuneMode", 1.0f } }, [] (VoiceEngine& e) { return e.osc2.frequency[leftLane]; }, 450.0f },
        { 12, 0.5f, {}, [] (VoiceEngine& e) { e.noteOn (69, 1.0f, false); return e.osc2.phase[leftLane]; }, 0.25f },
        { 13, 0.3f, {}, [] (VoiceEngine& e) { return e.sub.dcwAmount; }, 0.3f },
        { 14, 0.3f, {}, [] (VoiceEngine& e) { return e.filter.moogK; }, 3.95f * 0.3f },
        { 15, 0.25f, { { "filterCutoff", 1000.0f }, { "filterAttack", 0.001f }, { "filterSustain", 1.0f } }, ladderG,
          vantles::engine::prewarpedCutoff (2000.0f, 96000.0) },
        { 16, 0.3f, {}, [] (VoiceEngine& e) { return e.osc2.driftAmount; }, 0.3f },
        { 17, 0.5f, {}, [] (VoiceEngine& e) { return e.lfo.rateHz; }, 11.0f },
        // The LFO (a square at its high half, through slot 3 onto oscillator 1's DCW) only sounds through the depth modulation.
        { 18, 0.3f, { { "mod3Source", 5.0f }, { "mod3Dest", 4.0f }, { "mod3Amount", 1.0f }, { "lfo1Shape", 2.0f } },
          [] (VoiceEngine& e) { return e.osc1.dcwDepth; }, 0.3f },
        { 19, -0.5f, {}, lastGain, outputGain * minus30Db },
        { 20, -0.5f, { { "noiseLevel", 0.0f } }, [] (VoiceEngine& e) { return e.control.noisePre; }, minus30Db },
        { 21, 0.5f, {}, [] (VoiceEngine& e) { return e.osc1.pulseWidth; }, 0.725f },
        { 22, 0.5f, {}, [] (VoiceEngine& e) { return e.osc2.pulseWidth; }, 0.725f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("destination " + std::to_string (c.destination));
        EngineRig rig;
        rig.set ("mod2Source", 3.0f); // mod wheel
        rig.set ("mod2Dest", static_cast<float> (c.destination));
        rig.set ("mod2Amount", c.amount);

        for (const auto& [id, value] : c.settings)
            rig.set (id, value);

        rig.engine.modWheel = 1.0f;
        rig.engine.noteOn (69, 1.0f, false);
        // Two blocks, 512 samples, are more than the 240-sample smoothing ramp at 48 kHz checked
        // in DerivedLengthsAndCoefficients, so the smoothers have settled.
        rig.render (2 * rig.blockSize);
        // A relative tolerance with a tiny absolute floor, so expectations of zero can still pass.
        EXPECT_NEAR (c.observe (rig.engine), c.expected, std::abs (c.expected) * 1.0e-4f + 1.0e-7f);
    }
}

// Each block is replayed on copies of the engine's two oscillators from the control frames it
// recorded, two oscillator samples per host sample, and phases, DCW state and the run buffers must
// agree bit for bit.
TEST (VoiceEngine, OscillatorsPlayAsEachPairSteppedAlone)
{
    // The engine steps its pairs ahead of their waveforms and, without sync or drift, both pairs in one register:
    // replaying its control values on copies of the pairs, one sample at a time, gives the same phases and outputs.
    using vantles::engine::PdOscillatorRun;
    using vantles::engine::StereoPdOscillator;
    using Settings = std::vector<std::pair<const char*, float>>;

    const std::pair<const char*, Settings> cases[] = {
        { "saw sweeping its DCW", { { "osc1DcwDepth", 1.0f }, { "osc1DcwDecay", 0.05f }, { "osc2Wave", 5.0f }, { "osc2Detune", 30.0f },
                                    { "osc2DcwDepth", 0.8f }, { "osc2DcwDecay", 0.08f } } },
        { "pwm swept by the LFO", { { "osc1Wave", 8.0f }, { "osc2Wave", 8.0f }, { "mod3Source", 5.0f }, { "mod3Dest", 21.0f },
                                    { "mod3Amount", 1.0f }, { "lfo1Rate", 20.0f }, { "lfo1Depth", 1.0f }, { "stereoMode", 0.0f } } },
        { "bent by the pitch", { { "osc1Wave", 1.0f }, { "osc2Wave", 7.0f }, { "mod3Source", 5.0f }, { "mod3Dest", 7.0f },
                                 { "mod3Amount", 0.5f }, { "lfo1Rate", 3.0f }, { "lfo1Depth", 1.0f }, { "detuneMode", 1.0f },
                                 { "osc2DetuneHz", 20.0f } } },
        { "drifting", { { "oscDrift", 1.0f }, { "osc2Wave", 3.0f } } },
        { "detuned apart", { { "osc2Wave", 6.0f }, { "osc2Detune", 12.0f }, { "stereoMode", 0.0f } } },
        { "synced", { { "syncOsc2", 1.0f }, { "osc2Wave", 5.0f }, { "osc2Detune", 700.0f }, { "osc1Wave", 8.0f } } },
        { "synced from the 20th block on", { { "osc2Wave", 5.0f }, { "osc2Detune", 700.0f }, { "osc1Wave", 8.0f } } },
        { "released from the 20th block on, its DCW envelopes in every stage",
          { { "osc1DcwDepth", 0.9f }, { "osc1DcwAttack", 0.01f }, { "osc1DcwDecay", 0.03f }, { "osc1DcwSustain", 0.4f },
            { "osc1DcwRelease", 0.02f }, { "osc2Wave", 3.0f }, { "osc2DcwDepth", 0.6f }, { "osc2DcwAttack", 0.05f },
            { "osc2DcwRelease", 0.5f }, { "ampRelease", 2.0f } } },
    };

    // Blocks of several chunks, and blocks of one chunk, so that every chunk's runs are compared.
    for (const auto blockSize : { 256, VoiceEngine::sourceChunkLength })
    {
        // Runs in 256-sample blocks and in blocks of a single chunk, so the last chunk the runs
        // hold is compared in both layouts.
        for (const auto& [name, settings] : cases)
        {
            SCOPED_TRACE (std::string (name) + ", blocks of " + std::to_string (blockSize));
            EngineRig rig (48000.0, blockSize);

            for (const auto& [id, value] : settings)
                rig.set (id, value);

            auto& e = rig.engine;
            e.noteOn (45, 1.0f, false);
            juce::AudioBuffer<float> buffer (2, rig.blockSize);

            for (int block = 0; block < 40; ++block)
            {
                // Blocks stepping both pairs together, then blocks with sync corrections (the sync switch is taken
                // at the next note, here a legato one).
                if (block == 20 && std::string (name).rfind ("synced from", 0) == 0)
                {
                    rig.set ("syncOsc2", 1.0f);
                    e.noteOn (45, 1.0f, true);
                }

                if (block == 20 && std::string (name).rfind ("released", 0) == 0)
                    e.allNotesOff();

                // Copied before the block renders, so the replay starts from the state the engine
                // starts from.
                StereoPdOscillator first = e.osc1, second = e.osc2;
                // Points the copies at each other, so sync in the replay happens between the
                // copies and not with the engine's own pair.
                first.syncPartner = &second;
                second.syncPartner = &first;
                std::vector<float> firstValues, secondValues;

                buffer.clear();
                e.render (buffer, 0, rig.blockSize);

                for (int j = 0; j < rig.blockSize; ++j)
                {
                    // One control frame per host sample, read in the order the engine rendered
                    // them.
                    const auto& c = e.controlFrames[static_cast<size_t> (j)];
                    first.frequency = vantles::engine::broadcast (c.frequency);
                    second.frequency = vantles::engine::stereo (c.osc2LeftFrequency, c.osc2RightFrequency);
                    first.dcwDepth = c.osc1Dcw;
                    second.dcwDepth = c.osc2Dcw;
                    first.driftAmount = second.driftAmount = c.drift;
                    first.pulseWidth = c.osc1PulseWidth;
                    second.pulseWidth = c.osc2PulseWidth;

                    // The oscillators run at twice the host rate, so each control frame drives two
                    // samples.
                    for (int k = 0; k < 2; ++k)
                    {
                        const auto a = first.nextSample();
                        const auto b = second.nextSample();
                        // Left and right are appended in turn, the interleaved order the run
                        // buffers are compared in.
                        firstValues.insert (firstValues.end(), { a[leftLane], a[rightLane] });
                        secondValues.insert (secondValues.end(), { b[leftLane], b[rightLane] });
                    }
                }

                for (const auto lane : { leftLane, rightLane })
                {
                    ASSERT_EQ (e.osc1.phase[lane], first.phase[lane]) << block;
                    ASSERT_EQ (e.osc2.phase[lane], second.phase[lane]) << block;
                    ASSERT_EQ (e.osc1.dcwAmount[lane], first.dcwAmount[lane]) << block;
                    ASSERT_EQ (e.osc2.wrapFraction[lane], second.wrapFraction[lane]) << block;
                }

                // The runs hold the block's last chunk.
                const auto chunk = 2 * 2 * VoiceEngine::sourceChunkLength;
                const auto offset = firstValues.size() - chunk;

                for (size_t i = 0; i < chunk; ++i)
                {
                    ASSERT_EQ (e.osc1Run.value[i], firstValues[offset + i]) << block << " " << i;
                    ASSERT_EQ (e.osc2Run.value[i], secondValues[offset + i]) << block << " " << i;
                }
            }
        }
    }
}

// A 256-sample rig and a one-sample rig play the same patch and notes and must render identical
// samples.
TEST (VoiceEngine, RepeatedControlValuesSoundAsControlStepsTakenAnew)
{
    // A block's control step repeats the last one where nothing moved; one-sample blocks take every step anew. A
    // held note in sustain (steps repeat), a gliding one and one with the LFO on the cutoff (steps taken anew).
    using Settings = std::vector<std::pair<const char*, float>>;
    const std::pair<const char*, Settings> cases[] = {
        { "sustained", { { "osc1DcwDepth", 0.7f }, { "osc2Wave", 3.0f }, { "filterReso", 0.6f }, { "filterEnvAmount", 24.0f },
                         { "drive", 6.0f }, { "subLevel", -12.0f }, { "noiseLevel", -30.0f } } },
        { "gliding", { { "glideTime", 0.2f }, { "osc1Wave", 5.0f }, { "filterEnvAmount", 0.0f } } },
        { "lfo on the cutoff", { { "mod2Source", 5.0f }, { "mod2Dest", 1.0f }, { "mod2Amount", 0.4f }, { "lfo1Rate", 4.0f },
                                 { "lfo1Depth", 1.0f } } },
    };

    for (const auto& [name, settings] : cases)
    {
        SCOPED_TRACE (name);
        // The one-sample rig takes a fresh control step on every sample, so it is the reference
        // for the block rig's repeated steps.
        EngineRig blocks (48000.0, 256), singles (48000.0, 1);

        for (auto* rig : { &blocks, &singles })
        {
            for (const auto& [id, value] : settings)
                rig->set (id, value);

            // Played not legato first; the loop then repeats the same key and a fifth above as
            // legato notes.
            rig->engine.noteOn (48, 0.8f, false);
        }

        for (const auto note : { 48, 55 })
        {
            for (auto* rig : { &blocks, &singles })
                rig->engine.noteOn (note, 0.8f, true);

            const auto a = blocks.render (blocks.samples (0.5));
            const auto b = singles.render (singles.samples (0.5));

            ASSERT_TRUE (sameSamples (a, b)) << "note " << note;
        }
    }
}

// Compares each control frame of a 256-sample block with the control state a one-sample rig
// computes, bit for bit, over a schedule of notes, wheel moves and knob turns.
TEST (VoiceEngine, ControlValuesRecomputedInPartsMatchStepsTakenAnew)
{
    // Within a block a control step recomputes only the values that its moving inputs reach; a one-sample block's
    // only step computes them all. Each patch routes sources that move on their own (the LFO, the envelopes, a
    // velocity glide, the wheels) to a few destinations while the notes, the wheels and some knobs move.
    using Settings = std::vector<std::pair<const char*, float>>;
    const std::pair<const char*, Settings> cases[] = {
        { "lfo on the cutoff over the filter envelope",
          { { "mod2Source", 5.0f }, { "mod2Dest", 1.0f }, { "mod2Amount", 0.4f }, { "lfo1Rate", 4.0f }, { "lfo1Depth", 1.0f },
            { "filterEnvAmount", 24.0f }, { "glideTime", 0.1f } } },
        { "lfo on the pitch, detune in Hz on both sides",
          { { "mod2Source", 5.0f }, { "mod2Dest", 7.0f }, { "mod2Amount", 0.05f }, { "lfo1Shape", 1.0f }, { "lfo1Depth", 0.8f },
            { "detuneMode", 1.0f }, { "osc2DetuneHz", 3.0f }, { "stereoMode", 0.0f } } },
        { "held lfo on a level, squared",
          { { "mod2Source", 5.0f }, { "mod2Dest", 9.0f }, { "mod2Amount", 0.5f }, { "matrix2Curve", 1.0f }, { "lfo1Shape", 3.0f },
            { "lfo1Rate", 10.0f }, { "lfo1Depth", 1.0f } } },
        { "velocity on the drive with auto make-up",
          { { "mod2Source", 1.0f }, { "mod2Dest", 2.0f }, { "mod2Amount", 0.8f }, { "drive", 6.0f }, { "driveMode", 1.0f },
            { "driveAutoMakeup", 1.0f }, { "stereoMode", 0.0f } } },
        { "wheels on the pulse width, the drift and the noise",
          { { "mod2Source", 3.0f }, { "mod2Dest", 21.0f }, { "mod2Amount", 0.5f }, { "mod3Source", 4.0f }, { "mod3Dest", 20.0f },
            { "mod3Amount", -0.5f }, { "mod4Source", 3.0f }, { "mod4Dest", 16.0f }, { "mod4Amount", 0.3f }, { "noiseLevel", -20.0f } } },
        { "envelopes and the key on output, resonance, sub and the lfo's rate",
          { { "mod1Source", 2.0f }, { "mod1Dest", 6.0f }, { "mod1Amount", 0.5f }, { "mod2Source", 6.0f }, { "mod2Dest", 19.0f },
            { "mod2Amount", -0.5f }, { "mod3Source", 7.0f }, { "mod3Dest", 14.0f }, { "mod3Amount", 0.6f }, { "mod4Source", 5.0f },
            { "mod4Dest", 17.0f }, { "mod4Amount", 0.3f }, { "osc1DcwDecay", 0.2f }, { "osc2DcwDecay", 0.1f }, { "osc2DcwSustain", 0.5f } } },
    };

    // Knobs turned while the notes play, one block apart, so that their smoothers move alone and together.
    const std::pair<const char*, float> turns[] = { { "filterCutoff", 3000.0f }, { "osc2Detune", 20.0f }, { "osc1Level", -6.0f },
                                                   { "noiseRouting", 0.8f }, { "drive", 18.0f }, { "osc1DcwDepth", 0.2f },
                                                   { "outputGain", -12.0f }, { "lfo1Depth", 0.3f } };
    // Also the index range of controlFrames and gainPerSample read in the loop.
    constexpr int blockSize = 256;

    // Compares raw bytes, so even values that compare equal as floats but differ in bits, such as
    // +0 and -0, count as different.
    const auto sameBits = [] (const auto& a, const auto& b) { return std::memcmp (&a, &b, sizeof (a)) == 0; };

    for (const auto& [name, settings] : cases)
    {
        SCOPED_TRACE (name);
        EngineRig blocks (48000.0, blockSize), singles (48000.0, 1);

        for (auto* rig : { &blocks, &singles })
            for (const auto& [id, value] : settings)
                rig->set (id, value);

        // 56 blocks: the first note at block 0, a legato note at 8, wheel moves at 12 and 20, knob
        // turns every second block from 16, a release at 36 and a note from silence at 44.
        for (int block = 0; block < 56; ++block)
        {
            for (auto* rig : { &blocks, &singles })
            {
                auto& e = rig->engine;

                if (block == 0)
                    e.noteOn (48, 0.9f, false);
                else if (block == 8)
                    e.noteOn (55, 0.3f, true);
                else if (block == 36)
                    e.allNotesOff();
                else if (block == 44)
                    e.noteOn (43, 1.0f, false);

                if (block == 12 || block == 20)
                {
                    e.modWheel = block == 12 ? 0.7f : 0.2f;
                    e.aftertouch = block == 12 ? 0.4f : 0.9f;
                }

                // The eight turns land on blocks 16, 18 and so on to 30; the first term of the
                // condition keeps blocks before 16 from indexing with a negative turn.
                if (const auto turn = (block - 16) / 2; block >= 16 && block % 2 == 0 && turn < static_cast<int> (std::size (turns)))
                    rig->set (turns[turn].first, turns[turn].second);
            }

            // The whole block is rendered first, then the single-sample rig is stepped one sample
            // at a time to the same point.
            blocks.render (blockSize);

            for (int i = 0; i < blockSize; ++i)
            {
                singles.render (1);
                const auto& whole = blocks.engine;
                const auto& single = singles.engine;
                const auto frame = static_cast<size_t> (i);

                // After each single-sample render its current control state must equal the block
                // rig's frame for that sample.
                ASSERT_TRUE (sameBits (whole.controlFrames[frame], single.control)) << "block " << block << ", sample " << i;
                ASSERT_TRUE (sameBits (whole.gainPerSample[frame], single.gainPerSample[0])) << "block " << block << ", sample " << i;
            }

            // Fields not stored per frame are compared once per block, after both rigs have
            // reached the block's end.
            ASSERT_TRUE (sameBits (blocks.engine.osc2PhaseModulation, singles.engine.osc2PhaseModulation)) << "block " << block;
            ASSERT_TRUE (sameBits (blocks.engine.lfoRateModulation, singles.engine.lfoRateModulation)) << "block " << block;
            ASSERT_TRUE (sameBits (blocks.engine.lfoDepthModulation, singles.engine.lfoDepthModulation)) << "block " << block;
        }
    }
}

// Each routing change is rendered with its normal fade and with a one-sample fade; the faded
// change must step little more than the steady signal, the one-sample one at least twice as much.
TEST (VoiceEngine, RoutingChangesFadeWithoutAClick)
{
    struct Case
    {
        const char* name;
        const char* parameter;
        std::function<void (VoiceEngine&)> shortenFade;
    };

    const Case cases[] = {
        { "drive position", "drivePosition", [] (VoiceEngine& e) { e.positionFadeLength = 1; } },
        { "sub routing", "subRouting", [] (VoiceEngine& e) { e.routingFadeLength = 1; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        float steps[2] {};
        float steady = 0.0f;

        // The normal fade is rendered first, then the one-sample fade on a fresh rig with the same
        // setup.
        for (const auto abrupt : { false, true })
        {
            EngineRig rig;
            // A smooth signal whose two orders differ (soft clipping before or after a low-pass), with a loud sub.
            rig.set ("subLevel", 0.0f);
            rig.set ("drive", 18.0f);
            rig.set ("filterCutoff", 300.0f);

            if (abrupt)
                c.shortenFade (rig.engine);

            rig.engine.noteOn (45, 1.0f, false);
            // The change lands on a peak of the 55 Hz sub, where an unfaded switch would jump.
            const auto before = rig.render (rig.samples (0.5 + 0.25 / 55.0));
            rig.set (c.parameter, 1.0f);
            const auto around = rig.render (rig.samples (0.05));
            const auto after = rig.render (rig.samples (0.1));

            // The steady step is the larger of the steps long before and after the change, so
            // neither side of the switch sets too low a bound.
            steady = std::max (largestStep (before.getReadPointer (0), rig.samples (0.3), before.getNumSamples()),
                               largestStep (after.getReadPointer (0), 0, after.getNumSamples()));
            steps[abrupt ? 1 : 0] = largestStep (around.getReadPointer (0), 0, around.getNumSamples());
        }

        EXPECT_LT (steps[0], 1.25f * steady);
        EXPECT_GT (steps[1], 2.0f * steady); // the same change without the fade would click
    }
}

// Both filter stages run during a position fade and both follow the current cutoff; afterwards
// only the leading stages follow it until the next fade.
TEST (VoiceEngine, BothDriveOrdersOfAPositionFadeRunAtTheCurrentCutoff)
{
    EngineRig rig;
    rig.set ("filterCutoff", 1000.0f);
    rig.engine.noteOn (45, 1.0f, false);
    rig.render (rig.samples (0.1));

    // The secondary stages stood still until the fade; its first block brings them to the cutoff.
    rig.set ("drivePosition", 1.0f);
    rig.render (32);
    // Prewarped at 96 kHz because the stages run at twice the host rate.
    const auto at1000 = vantles::engine::prewarpedCutoff (1000.0f, 96000.0);
    ASSERT_GT (rig.engine.positionFadeRemaining, 0);
    EXPECT_NEAR (rig.engine.filter.moogG, at1000, 1.0e-6f * at1000);
    EXPECT_EQ (rig.engine.filterAlt.moogG, rig.engine.filter.moogG);

    // After the fade the stages that ran the new order lead; the others keep the cutoff they last had until the
    // next fade, whose first sample brings them up to date.
    rig.render (rig.samples (0.1));
    rig.set ("filterCutoff", 2000.0f);
    rig.render (rig.samples (0.1));
    const auto at2000 = vantles::engine::prewarpedCutoff (2000.0f, 96000.0);
    EXPECT_NEAR (rig.engine.filter.moogG, at2000, 1.0e-6f * at2000);
    // The alternate stages kept the cutoff they had when the first fade ended.
    EXPECT_NEAR (rig.engine.filterAlt.moogG, at1000, 1.0e-6f * at1000);

    rig.set ("drivePosition", 0.0f);
    rig.render (32);
    ASSERT_GT (rig.engine.positionFadeRemaining, 0);
    EXPECT_NEAR (rig.engine.filter.moogG, at2000, 1.0e-6f * at2000);
    // The second fade's first block has brought the alternate stages up to the cutoff of 2000 Hz.
    EXPECT_EQ (rig.engine.filterAlt.moogG, rig.engine.filter.moogG);
}

// Three rigs of 256, 37 and 1 samples per block render the same fades and must match bit for bit.
TEST (VoiceEngine, DrivePositionFadesSoundAlikeInAnyBlockSize)
{
    // The stages run the fade sample by sample and then carry on from copies for the rest of the block: a fade that
    // ends inside a block must leave the stages as one-sample blocks leave them.
    EngineRig blocks (48000.0, 256), odd (48000.0, 37), singles (48000.0, 1);

    for (auto* rig : { &blocks, &odd, &singles })
    {
        rig->set ("driveMode", 2.0f);
        rig->set ("drive", 9.0f);
        rig->set ("filterModel", 1.0f);
        rig->set ("filterReso", 0.6f);
        rig->set ("mod2Source", 5.0f);
        rig->set ("mod2Dest", 1.0f);
        rig->set ("mod2Amount", 0.3f);
        // 300 oversampled samples are 150 host samples, so a fade ends inside a 256-sample block
        // and across several 37-sample ones.
        rig->engine.positionFadeLength = 300;
        rig->engine.noteOn (45, 1.0f, false);
    }

    for (const auto position : { 1.0f, 0.0f, 1.0f })
    {
        for (auto* rig : { &blocks, &odd, &singles })
            rig->set ("drivePosition", position);

        // The one-sample rig renders each span first and is the reference for both others.
        const auto a = singles.render (1000);

        for (auto* rig : { &blocks, &odd })
        {
            const auto b = rig->render (1000);

            ASSERT_TRUE (sameSamples (a, b)) << "block " << rig->blockSize << ", position " << position;
        }
    }
}

// Each case sets the drive position and filter switch and checks whether the drive's remembered
// input equals the last sample the stages wrote to the work buffer.
TEST (VoiceEngine, ADriveLeftOutStillRemembersItsLastInput)
{
    // "soft" drive at 0 dB changes nothing and is left out, but a later "fold" starts from the drive's last input:
    // the filter's output when the drive comes after it, the stage input when it comes first. The sub is silent, so
    // the stages' output stays in the work buffer.
    const struct
    {
        float position, filterOn;
        bool inputIsTheStagesOutput;
    } cases[] = { { 1.0f, 1.0f, true }, { 0.0f, 0.0f, true }, { 0.0f, 1.0f, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "position " << c.position << ", filter " << c.filterOn);
        EngineRig rig;
        rig.set ("drivePosition", c.position);
        rig.set ("filterEnabled", c.filterOn);
        rig.set ("filterCutoff", 800.0f);
        rig.engine.noteOn (45, 1.0f, false);
        rig.render (4 * rig.blockSize);

        // The mixed buffer holds two oversampled frames per host sample, so 2 × blockSize - 1 is
        // the last frame of the block.
        const auto last = rig.engine.mixed[static_cast<size_t> (2 * rig.blockSize - 1)];
        const auto lastInput = rig.engine.drive.lastInput;
        EXPECT_EQ (vantles::engine::sameBits (lastInput[leftLane], last[leftLane]) && vantles::engine::sameBits (lastInput[rightLane], last[rightLane]),
                   c.inputIsTheStagesOutput);
        // Nonzero, so the remembered input reflects the played note rather than a cleared state.
        EXPECT_NE (lastInput[leftLane], 0.0f);
    }
}

// A one-channel render must equal the two-channel render summed and scaled by 0.7071068, about
// 1/√2, on every sample.
TEST (VoiceEngine, MonoBusSumsBothSides)
{
    EngineRig stereo, mono;

    for (auto* rig : { &stereo, &mono })
    {
        rig->set ("osc2Level", 0.0f);
        // A wide detune on a loud oscillator 2 makes the two sides differ, so the sum is not just
        // one side doubled.
        rig->set ("osc2Detune", 40.0f);
        rig->set ("stereoMode", 0.0f);
        rig->engine.noteOn (57, 1.0f, false);
    }

    const auto both = stereo.render (4096);
    const auto one = mono.render (4096, 1);

    ASSERT_GT (both.getMagnitude (0, 0, 4096), 0.1f);

    for (int i = 0; i < 4096; ++i)
        ASSERT_NEAR (one.getSample (0, i), (both.getSample (0, i) + both.getSample (1, i)) * 0.7071068f, 1.0e-6f) << i;
}

// The latency is taken as the centroid of the down-sampler's impulse response, in host samples,
// truncated: a centroid of 12.7 must be reported as 12.
TEST (VoiceEngine, LatencyIsTheDelayOfItsAudioPath)
{
    // The voice makes its sound at twice the host rate, and only the down-sampler's filter lies between it and the
    // output: an impulse through the engine's own down-sampler, at host time 0, arrives on the average of its response
    // after the latency the engine reports (in whole samples, truncated).
    EngineRig rig (44100.0, 512);
    // A copy, reset so the measurement starts from zero state and leaves the engine's own
    // down-sampler untouched.
    auto path = rig.engine.downsampler;
    path.reset();

    constexpr int length = 2048;
    // Twice the host length, since the down-sampler takes two oversampled frames per host sample.
    std::vector<vantles::engine::Lanes> impulse (2 * length);
    impulse[0] = vantles::engine::Lanes { 1.0f, 1.0f, 1.0f, 1.0f };
    double sum = 0.0, moment = 0.0;

    path.process (impulse.data(), length,
                  [&] (int j, vantles::engine::Lanes y)
                  {
                      sum += y[leftLane];
                      // The first moment in host samples; divided by the sum it gives the
                      // centroid.
                      moment += j * static_cast<double> (y[leftLane]);
                  });

    const auto delay = moment / sum;
    EXPECT_EQ (rig.engine.getLatencySamples(), static_cast<int> (delay))
        << "the impulse arrives after " << delay << " samples";
}

// The derived lengths scale with the rate: the fades are rate / 100 samples (441 and 480), the
// fade-in 1.5 ms (66 and 72) and the smoothing ramp 5 ms (220 and 240).
TEST (VoiceEngine, DerivedLengthsAndCoefficients)
{
    struct Case
    {
        double rate;
        int fadeLength, fadeIn, ramp;
        float mixCoefficient, outputCoefficient;
    };

    for (const auto& c : { Case { 44100.0, 441, 66, 220, 0.9978651f, 0.9985763f }, Case { 48000.0, 480, 72, 240, 0.9980384f, 0.9986919f } })
    {
        SCOPED_TRACE (c.rate);
        EngineRig rig (c.rate, 128);
        auto& e = rig.engine;

        // All four crossfades share one length.
        for (const auto length : { e.positionFadeLength, e.routingFadeLength, e.drive.crossfadeLength, e.filterAlt.crossfadeLength })
            EXPECT_EQ (length, c.fadeLength);

        EXPECT_EQ (e.fadeInLength, c.fadeIn);
        EXPECT_NEAR (e.mixDcBlocker.coefficient, c.mixCoefficient, 1.0e-7f);
        EXPECT_NEAR (e.outputDcBlocker.coefficient, c.outputCoefficient, 1.0e-7f);

        auto& smoother = e.smoothed.osc1Gain;
        smoother.setTargetValue (0.5f);
        int steps = 0;

        // Counts getNextValue calls until the smoother reports it has arrived, which is the ramp
        // length in samples.
        while (smoother.isSmoothing())
        {
            smoother.getNextValue();
            ++steps;
        }

        EXPECT_EQ (steps, c.ramp);
    }
}

// Blocks of 32 are shorter than the 72-sample fade, so the fade must carry on correctly across
// three blocks.
TEST (VoiceEngine, FadesInFromSilence)
{
    // The same note with and without its fade-in, in blocks shorter than the fade: the fade scales the first samples
    // by 0, 1/N, 2/N ... and leaves them whole from sample N on (N = 72, 1.5 ms at 48 kHz).
    EngineRig faded (48000.0, 32), whole (48000.0, 32);

    for (auto* rig : { &faded, &whole })
    {
        rig->set ("ampAttack", 0.001f);
        rig->engine.noteOn (60, 1.0f, false);
    }

    // Cleared directly so this rig plays the same note without the fade, as the unscaled
    // reference.
    whole.engine.fadeInRemaining = 0;
    const auto out = faded.render (256);
    const auto reference = whole.render (256);
    const auto length = faded.engine.fadeInLength;
    ASSERT_EQ (length, 72);
    // A nonzero reference within the first 18 samples, so the fade's scaling is actually tested
    // there.
    ASSERT_GT (reference.getMagnitude (0, length / 4), 0.0f);

    EXPECT_EQ (out.getSample (0, 0), 0.0f);

    for (int channel = 0; channel < 2; ++channel)
    {
        for (int i = 0; i < out.getNumSamples(); ++i)
        {
            // Sample i is scaled by i / 72 up to sample 72, and by 1 from there on.
            const auto share = std::min (1.0f, static_cast<float> (i) / static_cast<float> (length));
            const auto expected = share * reference.getSample (channel, i);
            ASSERT_NEAR (out.getSample (channel, i), expected, 1.0e-6f * std::abs (expected)) << channel << ", " << i;
        }
    }

    // The whole 256 samples outlast the fade, so nothing of it is left.
    EXPECT_EQ (faded.engine.fadeInRemaining, 0);
}

// A request of 1000 samples to an engine prepared for 32 must render exactly what a 64-sample rig
// renders, and leave the samples before the start offset alone.
TEST (VoiceEngine, RequestsLongerThanPreparedRenderInPieces)
{
    EngineRig whole (48000.0, 32), pieces (48000.0, 64);
    constexpr int length = 1000;

    for (auto* rig : { &whole, &pieces })
        rig->engine.noteOn (60, 1.0f, false);

    juce::AudioBuffer<float> big (2, length + 8);
    big.clear();
    // Starts at offset 8, so the first 8 samples must stay cleared.
    whole.engine.render (big, 8, length); // far more than the 64 samples it was prepared for

    const auto reference = pieces.render (length);

    for (int channel = 0; channel < 2; ++channel)
    {
        EXPECT_EQ (big.getMagnitude (channel, 0, 8), 0.0f);

        for (int i = 0; i < length; ++i)
            ASSERT_EQ (big.getSample (channel, i + 8), reference.getSample (channel, i)) << channel << ", " << i;
    }
}

// A release interrupted by a prepare at another rate must carry on from the level it had and end 1
// s after it started, counted in the new rate's samples.
TEST (VoiceEngine, APrepareAtANewRateDuringAReleaseKeepsTheReleaseTime)
{
    struct Case
    {
        const char* prefix; // of the envelope's parameters
        std::function<juce::ADSR& (VoiceEngine&)> envelope;
        double from, to;
    };

    const auto amp = [] (VoiceEngine& e) -> juce::ADSR& { return e.ampEnvelope; };
    const auto filter = [] (VoiceEngine& e) -> juce::ADSR& { return e.filterEnvelope; };
    const auto oscillatorDcw = [] (VoiceEngine& e) -> juce::ADSR& { return e.osc1.dcwEnvelope; }; // at twice the rate
    const auto matrixDcw = [] (VoiceEngine& e) -> juce::ADSR& { return e.dcw2Envelope; };

    const Case cases[] = {
        { "amp", amp, 48000.0, 96000.0 },
        { "amp", amp, 96000.0, 48000.0 },
        { "filter", filter, 48000.0, 96000.0 },
        { "filter", filter, 96000.0, 44100.0 },
        { "osc1Dcw", oscillatorDcw, 48000.0, 96000.0 },
        { "osc1Dcw", oscillatorDcw, 96000.0, 48000.0 },
        { "osc2Dcw", matrixDcw, 44100.0, 96000.0 },
        { "osc2Dcw", matrixDcw, 96000.0, 48000.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.prefix) + " " + std::to_string (c.from) + " to " + std::to_string (c.to));
        constexpr int block = 16;
        EngineRig rig (c.from, block);

        // A release of 1 s for the envelope, of 4 s for the others, so that the voice sounds on.
        for (const auto* prefix : { "amp", "filter", "osc1Dcw", "osc2Dcw" })
        {
            const juce::String p (prefix);
            rig.set (p + "Attack", 0.001f);
            rig.set (p + "Sustain", 1.0f);
            rig.set (p + "Release", p == c.prefix ? 1.0f : 4.0f);
        }

        auto& envelope = c.envelope (rig.engine);
        // Steps a copy, so the level can be read without advancing the engine's envelope.
        const auto nextLevel = [&envelope]
        {
            auto probe = envelope;
            return probe.getNextSample();
        };

        rig.engine.noteOn (60, 1.0f, false);
        rig.render (rig.samples (0.1));
        rig.engine.allNotesOff();
        rig.render (rig.samples (0.4));
        // 0.4 s into the 1 s release, just before the rate change.
        const auto levelBefore = nextLevel();

        rig.engine.prepare (c.to, block);
        // Updated so that the loop bound below is counted at the new rate.
        rig.sampleRate = c.to;
        EXPECT_NEAR (nextLevel(), levelBefore, 0.01f); // on from the level reached

        auto samples = 0;

        // Counts in whole blocks of 16, so the end is found to within 16 samples, less than the 1
        // ms tolerance at these rates; the 2 s bound stops the loop if the envelope never ends.
        for (; envelope.isActive() && samples < rig.samples (2.0); samples += block)
            rig.render (block);

        // 0.4 s before the change plus the time after it must make up the 1 s release.
        EXPECT_NEAR (0.4 + samples / c.to, 1.0, 0.001);
    }
}

// Sets every parameter to one end, or the middle plus a hot patch, and plays notes across the
// range with all four filter models, requiring finite output below 1000.
TEST (VoiceEngine, StaysFiniteAtExtremeSettings)
{
    struct Case
    {
        const char* name;
        float normalised; // every parameter at this end first
        std::vector<std::pair<const char*, float>> settings;
    };

    const Case cases[] = {
        { "all at minimum", 0.0f, {} },
        { "all at maximum", 1.0f, {} },
        { "hot", 0.5f,
          { { "filterReso", 1.0f }, { "drive", 24.0f }, { "driveMode", 2.0f }, { "syncOsc1", 1.0f }, { "syncOsc2", 1.0f },
            { "osc1Wave", 5.0f }, { "osc2Wave", 7.0f }, { "osc1DcwDepth", 1.0f }, { "osc2DcwDepth", 1.0f }, { "osc2Level", 6.0f },
            { "filterCutoff", 20000.0f }, { "driveGain", 24.0f }, { "outputGain", 6.0f } } },
    };

    for (const auto& c : cases)
    {
        for (const auto model : { 0, 1, 2, 3 })
        {
            SCOPED_TRACE (std::string (c.name) + ", model " + std::to_string (model));
            EngineRig rig;

            // Every parameter of the processor, so choices and switches take their extreme values
            // too.
            for (auto* parameter : rig.processor.getParameters())
                parameter->setValueNotifyingHost (c.normalised);

            for (const auto& [id, value] : c.settings)
                rig.set (id, value);

            rig.set ("filterModel", static_cast<float> (model));
            rig.engine.modWheel = 1.0f;
            rig.engine.aftertouch = 1.0f;

            // Includes both ends of the MIDI range, and the 60 is played legato.
            for (const auto note : { 24, 96, 60, 127, 0 })
            {
                rig.engine.noteOn (note, 1.0f, note == 60);
                EXPECT_TRUE (allFinite (rig.render (rig.samples (0.2)), 1000.0f)) << note;
            }

            rig.engine.allNotesOff();
            EXPECT_TRUE (allFinite (rig.render (rig.samples (0.3)), 1000.0f));
        }
    }
}

// Counts heap allocations inside note, release and render calls of a busy patch after prepare;
// parameter changes happen between the guarded calls and are not counted.
TEST (VoiceEngine, NothingAllocatesAfterPrepare)
{
    EngineRig rig;

    // A busy patch, so that every path of the render runs.
    const std::pair<const char*, float> settings[] = {
        { "osc1Wave", 8.0f }, { "osc2Wave", 5.0f }, { "osc2Level", 0.0f }, { "osc1DcwDepth", 1.0f }, { "subMode", 1.0f },
        { "subLevel", -6.0f }, { "noiseLevel", -20.0f }, { "noiseColour", 1.0f }, { "noiseRouting", 0.5f },
        { "driveMode", 2.0f }, { "drive", 12.0f }, { "driveAutoMakeup", 1.0f }, { "filterReso", 0.7f },
        { "filterEnvAmount", 24.0f }, { "lfo1Depth", 1.0f }, { "lfo1Sync", 1.0f }, { "syncOsc2", 1.0f }, { "glideTime", 0.1f },
        { "mod2Source", 5.0f }, { "mod2Dest", 1.0f }, { "mod2Amount", 0.5f }, { "mod3Source", 6.0f }, { "mod3Dest", 12.0f },
        { "mod3Amount", 0.5f }, { "mod4Source", 2.0f }, { "mod4Dest", 7.0f }, { "mod4Amount", 0.1f }, { "matrix4Curve", 1.0f },
    };

    for (const auto& [id, value] : settings)
        rig.set (id, value);

    juce::AudioBuffer<float> buffer (2, 4096);
    buffer.clear();
    int allocations = 0;

    const auto play = [&] (auto&& action)
    {
        // The guard counts only for the duration of the action.
        vantles::test::AllocationGuard guard;
        action();
        allocations += guard.getCount();
    };

    play ([&] { rig.engine.noteOn (48, 0.8f, false); });
    play ([&] { rig.engine.render (buffer, 0, 256); });

    // Choice changes start the fades between blocks.
    rig.set ("drivePosition", 1.0f);
    rig.set ("subRouting", 1.0f);
    rig.set ("filterModel", 3.0f);
    rig.set ("driveMode", 1.0f);
    play ([&] { rig.engine.render (buffer, 0, 256); });
    play ([&] { rig.engine.noteOn (55, 0.5f, true); });
    // 4096 samples against the 256 the rig was prepared for, so rendering in pieces must not
    // allocate either.
    play ([&] { rig.engine.render (buffer, 0, 4096); }); // longer than prepared
    play ([&] { rig.engine.noteOn (60, 1.0f, false); });
    play ([&] { rig.engine.allNotesOff(); });
    play ([&] { rig.engine.render (buffer, 0, 4096); });

    EXPECT_EQ (allocations, 0);
}

// The output gain plus its modulation is bounded by the output knob's range: by the cases, +6 dB
// at the top and -60 dB at the bottom.
TEST (VoiceEngine, OutputModulationStaysWithinTheOutputKnobsRange)
{
    struct Case
    {
        const char* name;
        float outputGain, amount;
        int slots;
        float expectedDb;
    };

    // Worked values: -6 dB plus four slots of +1 passes +6 and is held there; 0 dB plus 0.1 or 0.2
    // reaches or passes +6; -6 - 0.5 × 60 = -36 dB lies within range; four slots of -1 go far
    // below and are held at -60.
    const Case cases[] = {
        { "four slots up", -6.0f, 1.0f, 4, 6.0f },
        { "one slot past the top", 0.0f, 0.2f, 1, 6.0f },
        { "one slot to the top", 0.0f, 0.1f, 1, 6.0f },
        { "within the range", -6.0f, -0.5f, 1, -36.0f },
        { "four slots down", -6.0f, -1.0f, 4, -60.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EngineRig rig;
        // No attack, so after 0.2 s the gain is the settled product of knob and modulation.
        rig.set ("ampAttack", 0.0f);
        rig.set ("ampSustain", 1.0f);
        rig.set ("outputGain", c.outputGain);

        for (int slot = 1; slot <= c.slots; ++slot)
        {
            const auto prefix = "mod" + juce::String (slot);
            rig.set (prefix + "Source", 3.0f); // mod wheel
            rig.set (prefix + "Dest", 19.0f);  // output
            rig.set (prefix + "Amount", c.amount);
        }

        rig.engine.modWheel = 1.0f;
        rig.engine.noteOn (57, 1.0f, false);
        const auto out = rig.render (rig.samples (0.2));

        // The last sample of the last block, read with a -200 dB floor so a zero gain still gives
        // a finite number.
        EXPECT_NEAR (juce::Decibels::gainToDecibels (rig.engine.gainPerSample[static_cast<size_t> (rig.blockSize - 1)], -200.0f),
                     c.expectedDb, 1.0e-3f);
        EXPECT_TRUE (allFinite (out, 10.0f));
    }
}

// Oscillator 2 is detuned past the note's own frequency, so its frequency turns negative and it
// must run backwards with its phase kept in [0, 1).
TEST (VoiceEngine, HzDetuneBeyondTheNoteRunsOscillatorTwoBackwardsAtItsPitch)
{
    EngineRig rig;
    // Oscillator 2 alone, distorted, 60 Hz below a 32.7 Hz note: -27.3 Hz on both sides.
    rig.set ("osc1Level", -60.0f);
    rig.set ("osc2Level", 0.0f);
    rig.set ("osc2DcwDepth", 0.6f);
    rig.set ("osc2DcwSustain", 1.0f);
    rig.set ("filterEnabled", 0.0f);
    rig.set ("driveEnabled", 0.0f);
    rig.set ("detuneMode", 1.0f);
    rig.set ("stereoMode", 1.0f);
    // -20 Hz plus two slots of -1 at 20 Hz per unit (0.5 gives +10 Hz in the destination test)
    // makes -60 Hz.
    rig.set ("osc2DetuneHz", -20.0f);

    for (const auto slot : { "2", "3" })
    {
        rig.set (juce::String ("mod") + slot + "Source", 3.0f); // mod wheel
        rig.set (juce::String ("mod") + slot + "Dest", 11.0f);  // osc2 detune hz
        rig.set (juce::String ("mod") + slot + "Amount", -1.0f);
    }

    rig.engine.modWheel = 1.0f;
    rig.engine.noteOn (24, 1.0f, false);
    juce::AudioBuffer<float> out (2, rig.samples (4.0));
    out.clear();

    // Checks the phase range after every block of the four seconds.
    for (int start = 0; start < out.getNumSamples(); start += rig.blockSize)
    {
        rig.engine.render (out, start, std::min (rig.blockSize, out.getNumSamples() - start));

        for (const auto lane : { leftLane, rightLane })
            ASSERT_TRUE (rig.engine.osc2.phase[lane] >= 0.0f && rig.engine.osc2.phase[lane] < 1.0f) << start;
    }

    ASSERT_LT (rig.engine.osc2.frequency[leftLane], -27.0f);
    EXPECT_TRUE (allFinite (out, 10.0f));
    // The zero-crossing count measures a positive frequency, so the expectation is the magnitude,
    // 60 - 32.7 ≈ 27.3 Hz.
    const auto expected = -(VoiceEngine::noteToFrequency (24.0f) - 60.0f);
    // Measured from the first second on, past the start-up.
    EXPECT_NEAR (measureFrequency (out.getReadPointer (0), rig.samples (1.0), out.getNumSamples(), rig.sampleRate), expected, expected * 2.0e-3);
}

// A high note on a narrow pulse, with everything else off, must keep its inharmonic power below
// -45 dB.
TEST (VoiceEngine, AHighPulseWidthNoteAliasesLittle)
{
    // Alone, without drift, filter or drive, the pulse reaches the output through the down-sampler only.
    EngineRig rig;
    rig.set ("osc1Wave", 8.0f);
    rig.set ("osc1PulseWidth", 0.3f);
    // The sub is taken down far enough not to add partials of its own.
    rig.set ("subLevel", -120.0f);
    rig.set ("filterEnabled", 0.0f);
    rig.set ("driveEnabled", 0.0f);
    rig.engine.noteOn (98, 1.0f, false);
    // Half a second is rendered and dropped first, so the measurement starts on the steady tone.
    rig.render (rig.samples (0.5));

    // 65536 samples measured in one rendering.
    const auto out = rig.render (1 << 16);
    const std::vector<float> left (out.getReadPointer (0), out.getReadPointer (0) + out.getNumSamples());
    const auto aliasDb = vantles::test::inharmonicPowerDb (left, rig.sampleRate, VoiceEngine::noteToFrequency (98.0f));
    EXPECT_LT (aliasDb, -45.0);
}
