/*
 * Tests the processor while it plays. It covers its identity and bus layouts, the monophonic note
 * stack with return to the last held key, legato and retrigger, the pitch and mod wheels,
 * aftertouch, MIDI learn, and the tempo source. Host tempos and sample rates the voice cannot run
 * at must count as none. It checks the scope's mono mix, blocks longer than announced, MIDI
 * positions that are out of range or out of order, and truncated channel messages. It restores
 * state while another thread renders, tracks CPU load, renders without allocation, and keeps
 * non-finite automation out of the output and the saved state. Small helpers prepare processors,
 * supply a fixed host tempo, compare blocks, and build saved states.
 */
#include "AllocationGuard.h"
#include "ProcessorTestHelpers.h"
#include "RawMidiEvent.h"
#include "presets/Catalogue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace vantles::test;

namespace
{
struct PreparedProcessor
{
    // The constructor prepares the processor, so each test can call processBlock straight away; a
    // test may announce a larger maximum block.
    explicit PreparedProcessor (int maximumBlockSize = blockSize) { prepare (processor, maximumBlockSize); }
    VantlesAudioProcessor processor;
};

class FixedPlayHead : public juce::AudioPlayHead
{
public:
    // With an empty optional the position carries no tempo, which is how a host that reports no
    // bpm is modelled.
    explicit FixedPlayHead (std::optional<double> tempo) : bpm (tempo) {}

    // A fresh PositionInfo is built on every call, so only the bpm is ever filled in.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;

        if (bpm)
            info.setBpm (*bpm);

        return info;
    }

private:
    std::optional<double> bpm;
};

bool holdsOnlyFiniteSamples (const juce::AudioBuffer<float>& buffer)
{
    // Returns at the first NaN or infinity in any channel.
    for (auto channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (auto s = 0; s < buffer.getNumSamples(); ++s)
            if (! std::isfinite (buffer.getSample (channel, s)))
                return false;

    return true;
}

/** Whether two blocks hold the same samples; names the first that differs. */
testing::AssertionResult sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    // The comparison loops over a's dimensions, so b must be at least as large, and it uses ==, so
    // the match is exact and a NaN never matches even itself.
    for (auto channel = 0; channel < a.getNumChannels(); ++channel)
        for (auto s = 0; s < a.getNumSamples(); ++s)
            if (! (a.getSample (channel, s) == b.getSample (channel, s)))
                return testing::AssertionFailure()
                       << "channel " << channel << ", sample " << s << ": " << a.getSample (channel, s) << " against "
                       << b.getSample (channel, s);

    return testing::AssertionSuccess();
}

juce::MemoryBlock stateWith (float osc2Level, float drive, const juce::String& presetName)
{
    // The source is never prepared; only its parameters and identity matter for the saved block.
    VantlesAudioProcessor source;
    setParameter (source, "osc2Level", osc2Level);
    setParameter (source, "drive", drive);
    // setPresetInfo comes last, so the saved state carries the modified mark cleared.
    source.setPresetInfo (presetName, "factory:" + presetName + ".xml");
    juce::MemoryBlock block;
    source.getStateInformation (block);
    return block;
}
} // namespace

TEST (VantlesAudioProcessor, ReportsItsIdentityAndLayouts)
{
    PreparedProcessor p;
    auto& processor = p.processor;
    EXPECT_EQ (processor.getName(), "Vantles");
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor.getTotalNumInputChannels(), 0);
    // The reported latency is the engine's, which is one sample.
    EXPECT_EQ (processor.getLatencySamples(), processor.engine.getLatencySamples());
    EXPECT_EQ (processor.getLatencySamples(), 1);

    struct Case
    {
        juce::AudioChannelSet output;
        bool supported;
    };

    // Only mono and stereo outputs are accepted; three channels, four channels and a disabled bus
    // are all refused.
    const Case cases[] = {
        { juce::AudioChannelSet::mono(), true },
        { juce::AudioChannelSet::stereo(), true },
        { juce::AudioChannelSet::createLCR(), false },
        { juce::AudioChannelSet::quadraphonic(), false },
        { juce::AudioChannelSet::disabled(), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.output.getDescription().toStdString());
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.supported);
    }
}

TEST (VantlesAudioProcessor, ReleasedKeysReturnToTheLastKeyStillHeld)
{
    struct Case
    {
        const char* name;
        std::initializer_list<TimedMessage> messages;
        int expectedNote;
    };

    // Each case is played in one block; both the scope's note and the engine's note are checked.
    const Case cases[] = {
        { "sounding key released", { { 0, noteOn (60) }, { 10, noteOn (64) }, { 20, noteOff (64) } }, 60 },
        { "other key released", { { 0, noteOn (60) }, { 10, noteOn (64) }, { 20, noteOff (60) } }, 64 },
        { "velocity 0 is a release", { { 0, noteOn (60) }, { 10, noteOn (64) }, { 20, noteOn (64, 0) } }, 60 },
        { "last key released", { { 0, noteOn (60) }, { 10, noteOn (64) }, { 20, noteOff (60) }, { 30, noteOff (64) } }, -1 },
        { "three keys, middle then top released",
          { { 0, noteOn (60) }, { 5, noteOn (62) }, { 10, noteOn (64) }, { 15, noteOff (62) }, { 20, noteOff (64) } }, 60 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PreparedProcessor p;
        const auto buffer = processBlock (p.processor, blockSize, c.messages);
        EXPECT_EQ (p.processor.currentNote.load(), c.expectedNote);
        // Both the processor's published note and the engine's own note are checked, and -1 means
        // no key is held.
        EXPECT_EQ (p.processor.engine.lastNote, c.expectedNote);
        // The voice sounds on through the return and through the release that follows the last key.
        EXPECT_GT (peak (buffer, 64, blockSize - 64), 0.01f);
    }
}

TEST (VantlesAudioProcessor, LegatoSwitchDecidesWhetherASecondKeyRetriggers)
{
    for (const auto legato : { false, true })
    {
        SCOPED_TRACE (legato ? "legato" : "retrigger");
        PreparedProcessor p;
        auto& processor = p.processor;
        // The parameter is set before the first note so both notes see the same switch.
        setParameter (processor, "legato", legato ? 1.0f : 0.0f);
        // A short decay to a low sustain leaves the level well below full, so a renewed attack
        // stands out in the ratio.
        setParameter (processor, "ampDecay", 0.01f);
        setParameter (processor, "ampSustain", 0.2f);

        processBlock (processor, blockSize, { { 0, noteOn (60) } });

        for (auto i = 0; i < 40; ++i) // settle on the sustain level
            processBlock (processor, blockSize);

        const auto sustained = peak (processBlock (processor, blockSize), 0, blockSize);
        const auto next = processBlock (processor, blockSize, { { 0, noteOn (62) } });
        // The second block's peak is divided by the steady sustained peak: under 1.3 means the
        // envelope carried on, and over 3 means it attacked again.
        const auto ratio = peak (next, 0, blockSize) / sustained;

        if (legato)
            EXPECT_LT (ratio, 1.3f);
        else
            EXPECT_GT (ratio, 3.0f); // the envelope attacks again toward full level
    }
}

TEST (VantlesAudioProcessor, AllNotesOffAndAllSoundOffSilenceButKeepALearnPending)
{
    // These are the MIDI channel-mode controllers for all sound off (120) and all notes off (123);
    // neither completes a pending learn.
    for (const auto cc : { 120, 123 })
    {
        SCOPED_TRACE (cc);
        PreparedProcessor p;
        auto& processor = p.processor;
        processor.beginLearn ("filterCutoff");
        processBlock (processor, blockSize, { { 0, noteOn (60) }, { 10, noteOn (64) }, { 20, controller (cc, 0) } });

        EXPECT_EQ (processor.currentNote.load(), -1);
        EXPECT_EQ (processor.engine.lastNote, -1);
        EXPECT_TRUE (processor.isLearning ("filterCutoff"));

        // The stack is empty: a new key starts from silence without legato and its release ends the note.
        processBlock (processor, blockSize, { { 0, noteOn (67) }, { 10, noteOff (67) } });
        EXPECT_EQ (processor.currentNote.load(), -1);

        // Controller 74 then completes the learn, and full travel takes cutoff to its top.
        processBlock (processor, blockSize, { { 0, controller (74, 127) } });
        EXPECT_FALSE (processor.isLearning ("filterCutoff"));
        EXPECT_FLOAT_EQ (rawValue (processor, "filterCutoff"), 20000.0f);
    }
}

TEST (VantlesAudioProcessor, PitchWheelCoversTwoSemitones)
{
    struct Case
    {
        int wheel;
        float semitones;
    };

    // The bend is (wheel - 8192) / 8192 * 2 semitones. So 16383 gives 2 * 8191 / 8192 = 1.9997559,
    // and 4096 gives -1.
    const Case cases[] = { { 0, -2.0f }, { 8192, 0.0f }, { 16383, 1.9997559f }, { 4096, -1.0f } };

    PreparedProcessor p;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.wheel);
        // The message is on channel 5 at sample 3, so the channel and the position inside the
        // block do not change the bend.
        processBlock (p.processor, blockSize, { { 3, juce::MidiMessage::pitchWheel (5, c.wheel) } });
        EXPECT_FLOAT_EQ (p.processor.engine.pitchBendSemitones, c.semitones);
    }
}

TEST (VantlesAudioProcessor, ControllerOneDrivesALearnedParameterAndTheModWheel)
{
    PreparedProcessor p;
    auto& processor = p.processor;

    processBlock (processor, blockSize, { { 0, controller (1, 127) } });
    EXPECT_FLOAT_EQ (processor.engine.modWheel.load(), 1.0f);
    // Before any learn, controller 1 moves only the mod wheel; cutoff stays at its default.
    EXPECT_FLOAT_EQ (rawValue (processor, "filterCutoff"), 20000.0f);

    EXPECT_EQ (processor.beginLearn ("filterCutoff"), 40);
    EXPECT_TRUE (processor.isLearning ("filterCutoff"));
    // After the learn, the same controller at 0 takes both the mod wheel and cutoff to their
    // bottoms (20).
    processBlock (processor, blockSize, { { 0, controller (1, 0) } });
    EXPECT_FALSE (processor.isLearning ("filterCutoff"));
    EXPECT_FLOAT_EQ (processor.engine.modWheel.load(), 0.0f);
    EXPECT_FLOAT_EQ (rawValue (processor, "filterCutoff"), 20.0f);

    processBlock (processor, blockSize, { { 0, controller (1, 127) } });
    EXPECT_FLOAT_EQ (processor.engine.modWheel.load(), 1.0f);
    EXPECT_FLOAT_EQ (rawValue (processor, "filterCutoff"), 20000.0f);

    // A choice parameter learned on another controller steps through its items across the travel.
    processor.beginLearn ("osc1Wave");
    processBlock (processor, blockSize, { { 0, controller (20, 127) } });
    // Full travel of controller 20 gives the raw value 8, and the mod wheel is untouched because
    // controller 20 is not controller 1.
    EXPECT_FLOAT_EQ (rawValue (processor, "osc1Wave"), 8.0f);
    EXPECT_FLOAT_EQ (processor.engine.modWheel.load(), 1.0f);

    processBlock (processor, blockSize, { { 0, juce::MidiMessage::channelPressureChange (1, 127) } });
    EXPECT_FLOAT_EQ (processor.engine.aftertouch.load(), 1.0f);
}

TEST (VantlesAudioProcessor, LearnIdentifiersAndCancel)
{
    VantlesAudioProcessor processor;
    // Indices follow the parameter list: osc1Wave first at 0 and matrix4Curve at 81, the last of
    // the 82.
    EXPECT_EQ (processor.findParameterIndex ("osc1Wave"), 0);
    EXPECT_EQ (processor.findParameterIndex ("matrix4Curve"), 81);
    EXPECT_EQ (processor.findParameterIndex ("nothing"), -1);

    processor.beginLearn ("legato");
    EXPECT_TRUE (processor.isLearning ("legato"));
    EXPECT_FALSE (processor.isLearning ("drive"));
    // Beginning a new learn replaces the pending one.
    processor.beginLearn ("drive");
    EXPECT_FALSE (processor.isLearning ("legato"));
    EXPECT_TRUE (processor.isLearning ("drive"));
    // An unknown id returns -1 and also ends the learn that was pending.
    EXPECT_EQ (processor.beginLearn ("nothing"), -1);
    EXPECT_FALSE (processor.isLearning ("drive"));
    EXPECT_FALSE (processor.isLearning ("nothing"));
    processor.beginLearn ("drive");
    processor.cancelLearn();
    EXPECT_FALSE (processor.isLearning ("drive"));
}

TEST (VantlesAudioProcessor, TempoComesFromTheHostElseTheSyncParameter)
{
    struct Case
    {
        std::optional<double> hostTempo;
        bool hasPlayHead;
        float expected;
    };

    // A tempo that is not a positive number within float's range counts as none.
    const Case cases[] = { { {}, false, 97.0f },
                           { {}, true, 97.0f },
                           { 300.0, true, 300.0f },
                           { 20.0, true, 20.0f },
                           { std::numeric_limits<double>::infinity(), true, 97.0f },
                           { -std::numeric_limits<double>::infinity(), true, 97.0f },
                           { std::numeric_limits<double>::quiet_NaN(), true, 97.0f },
                           { 1.0e39, true, 97.0f },
                           { 0.0, true, 97.0f },
                           { -120.0, true, 97.0f },
                           { 1.0e-50, true, 97.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hostTempo ? std::to_string (*c.hostTempo) : "none");
        PreparedProcessor p;
        // 97 is the sync parameter's value, which every refused host tempo must fall back to.
        setParameter (p.processor, "lfoSyncBpm", 97.0f);
        FixedPlayHead head (c.hostTempo);
        p.processor.setPlayHead (c.hasPlayHead ? &head : nullptr);
        processBlock (p.processor, blockSize);
        EXPECT_FLOAT_EQ (p.processor.engine.tempoBpm, c.expected);
        // The play head is a local of this loop iteration, so it is detached before it goes out of
        // scope.
        p.processor.setPlayHead (nullptr);
    }
}

TEST (VantlesAudioProcessor, AHostTempoTheLfoCannotRunAtLeavesNoTrace)
{
    // A synced LFO on the cutoff: one block at an infinite tempo, then the host plays on at 120.
    PreparedProcessor p;
    auto& processor = p.processor;
    // The factory preset is dereferenced directly, so the catalogue must contain "wob.xml".
    processor.applyPresetState (*vantles::presets::factoryPresetDocument ("wob.xml"));
    FixedPlayHead infinite (std::numeric_limits<double>::infinity()), steady (120.0);
    processor.setPlayHead (&infinite);
    // The block rendered at an infinite tempo must already be finite.
    EXPECT_TRUE (holdsOnlyFiniteSamples (processBlock (processor, blockSize, { { 0, noteOn (45) } })));
    processor.setPlayHead (&steady);
    auto blocksNotFinite = 0;
    auto loudest = 0.0f;

    // A new note half-way.
    for (auto block = 0; block < 40; ++block)
    {
        // The note in block 20 restarts the voice after the host tempo has changed.
        const auto out = block == 20 ? processBlock (processor, blockSize, { { 0, noteOn (50) } })
                                     : processBlock (processor, blockSize);
        blocksNotFinite += holdsOnlyFiniteSamples (out) ? 0 : 1;
        loudest = std::max (loudest, peak (out, 0, blockSize));
    }

    EXPECT_EQ (blocksNotFinite, 0);
    // The voice must still sound; a NaN that had been silenced out would leave it quiet.
    EXPECT_GT (loudest, 0.01f);
    processor.setPlayHead (nullptr);
}

TEST (VantlesAudioProcessor, AHostRateTheVoiceCannotRunAtCountsAsNone)
{
    // Such a rate plays as the rate JUCE's units assume before they are given one.
    VantlesAudioProcessor reference;
    // 44100 is the rate JUCE's units assume before they are given one, so every refused rate must
    // match this reference sample for sample.
    reference.setRateAndBufferSizeDetails (44100.0, blockSize);
    reference.prepareToPlay (44100.0, blockSize);
    const auto phrase = [] (VantlesAudioProcessor& processor)
    {
        // One 2048-sample block, with the key held for the first half and released for the rest.
        return processBlock (processor, 8 * blockSize, { { 0, noteOn (57) }, { 4 * blockSize, noteOff (57) } });
    };
    const auto expected = phrase (reference);

    // The list holds zero, a negative rate, NaN, infinity, a rate beyond float's range, a very
    // large rate, a tiny rate and a rate below 1.
    for (const auto rate : { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(), 1.0e39, 1.0e12, 1.0e-40, 0.5 })
    {
        SCOPED_TRACE (rate);
        VantlesAudioProcessor processor;
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
        const auto actual = phrase (processor);

        EXPECT_TRUE (sameSamples (actual, expected));

        // Prepared again at a real rate, nothing of that rate stays behind, not even in the CPU figure.
        prepare (processor);
        EXPECT_TRUE (holdsOnlyFiniteSamples (processBlock (processor, blockSize, { { 0, noteOn (57) } })));
        EXPECT_TRUE (std::isfinite (processor.cpuLoadPercent.load()));
    }
}

TEST (VantlesAudioProcessor, ScopeReceivesTheMonoMix)
{
    for (const auto numChannels : { 1, 2 })
    {
        SCOPED_TRACE (numChannels);
        VantlesAudioProcessor processor;
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo());
        ASSERT_TRUE (processor.setBusesLayout (layout));

        float scope[1024];
        // readScope returns how many samples it copied; it gives 0 before the first prepare.
        EXPECT_EQ (processor.readScope (scope), 0); // nothing before the first prepare

        prepare (processor, 512);
        setParameter (processor, "stereoMode", 0.0f);
        setParameter (processor, "osc2Level", 0.0f);
        setParameter (processor, "osc2Detune", 30.0f);
        const auto buffer = processBlock (processor, 512, { { 0, noteOn (57) } }, numChannels);

        // A 512-sample block gives exactly 512 scope samples, and a second read finds the scope
        // empty.
        ASSERT_EQ (processor.readScope (scope), 512);
        EXPECT_EQ (processor.readScope (scope + 512), 0);
        const auto* left = buffer.getReadPointer (0);
        // In mono the same channel is read twice, so the expected mono mix equals that channel.
        const auto* right = buffer.getReadPointer (numChannels - 1);

        for (auto i = 0; i < 512; ++i)
            ASSERT_FLOAT_EQ (scope[i], (left[i] + right[i]) * 0.5f) << i;

        EXPECT_GT (peak (buffer, 0, 512), 0.01f);
    }
}

TEST (VantlesAudioProcessor, BlocksLongerThanAnnouncedRenderInPieces)
{
    constexpr int longBlock = 5000;
    constexpr int notePosition = 3333;

    // The same phrase through a processor prepared for the whole block and one prepared for 256 samples.
    PreparedProcessor reference (longBlock);
    PreparedProcessor small (blockSize);
    const auto expected = processBlock (reference.processor, longBlock, { { notePosition, noteOn (45) } });
    const auto actual = processBlock (small.processor, longBlock, { { notePosition, noteOn (45) } });

    EXPECT_EQ (peak (actual, 0, notePosition + 1), 0.0f); // the note starts at its own sample, faded in from 0
    EXPECT_GT (peak (actual, notePosition + 1, 16), 0.0f);

    // A tolerance of 1e-5 allows for rounding differences between rendering in pieces and
    // rendering whole.
    for (auto channel = 0; channel < 2; ++channel)
        for (auto i = 0; i < longBlock; ++i)
            ASSERT_NEAR (actual.getSample (channel, i), expected.getSample (channel, i), 1.0e-5f) << channel << " " << i;

    // The scope keeps the newest samples that fit.
    std::vector<float> scope;
    float chunk[1024];

    // The loop reads 1024-sample chunks until readScope returns 0.
    while (const auto n = small.processor.readScope (chunk))
        scope.insert (scope.end(), chunk, chunk + n);

    // The scope holds the newest 4095 samples of the 5000.
    ASSERT_EQ ((int) scope.size(), 4095);

    for (auto i = 0; i < 4095; ++i)
    {
        // The i-th scope sample is output sample 905 + i, which is 5000 - 4095 + i.
        const auto j = longBlock - 4095 + i;
        ASSERT_FLOAT_EQ (scope[(size_t) i], (actual.getSample (0, j) + actual.getSample (1, j)) * 0.5f) << i;
    }
}

TEST (VantlesAudioProcessor, MidiOutsideTheBlockIsClampedAndKeptInOrder)
{
    PreparedProcessor p;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // An event past the end is applied at the end, so the note is held afterwards but nothing
    // sounds in this block.
    midi.addEvent (noteOn (60), blockSize + 100); // past the end: applied at the end
    p.processor.processBlock (buffer, midi);
    EXPECT_EQ (p.processor.currentNote.load(), 60);
    EXPECT_EQ (buffer.getMagnitude (0, 0, blockSize), 0.0f);
    EXPECT_EQ (midi.getNumEvents(), 1); // the MIDI buffer is left alone
}

TEST (VantlesAudioProcessor, MidiAtAnyPositionInAnyOrderPlaysAsIfMovedIntoTheBlock)
{
    struct Case
    {
        const char* name;
        std::vector<TimedMessage> given;
        std::vector<TimedMessage> asIfAt; // the same events where the processor is to apply them
        int sounding;
    };

    // The rules the cases show are these. A negative position plays at 0, and a position past the
    // end plays at blockSize. An event placed before one already taken plays at that earlier
    // event's position; for example, 40 after 200 plays at 200.
    const Case cases[] = {
        { "negative position", { { -50, noteOn (60) }, { 100, noteOn (64) } }, { { 0, noteOn (60) }, { 100, noteOn (64) } }, 64 },
        { "far negative", { { -2147483647 - 1, noteOn (60) } }, { { 0, noteOn (60) } }, 60 },
        { "past the end", { { 10, noteOn (60) }, { blockSize + 100, noteOff (60) } }, { { 10, noteOn (60) }, { blockSize, noteOff (60) } }, -1 },
        { "earlier after later", { { 0, noteOn (60) }, { 200, noteOn (64) }, { 40, noteOn (67) }, { 220, noteOff (67) } },
          { { 0, noteOn (60) }, { 200, noteOn (64) }, { 200, noteOn (67) }, { 220, noteOff (67) } }, 64 },
        { "negative after positive", { { 100, noteOn (60) }, { -20, noteOn (64) }, { 150, noteOff (64) } },
          { { 100, noteOn (60) }, { 100, noteOn (64) }, { 150, noteOff (64) } }, 60 },
        { "controller out of order", { { 0, noteOn (60) }, { 180, controller (1, 127) }, { 30, controller (1, 0) } },
          { { 0, noteOn (60) }, { 180, controller (1, 127) }, { 180, controller (1, 0) } }, 60 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PreparedProcessor given, reference;
        juce::MidiBuffer givenMidi, referenceMidi;

        for (const auto& [position, message] : c.given)
            vantles::fuzz::appendRawEvent (givenMidi, position, message.getRawData(), (std::uint16_t) message.getRawDataSize());

        for (const auto& [position, message] : c.asIfAt)
            referenceMidi.addEvent (message, position);

        // MIDI arrives only in the first of the three blocks, and the later blocks compare how the
        // notes carry on.
        for (auto block = 0; block < 3; ++block)
        {
            juce::AudioBuffer<float> givenBuffer (2, blockSize), referenceBuffer (2, blockSize);
            given.processor.processBlock (givenBuffer, givenMidi);
            reference.processor.processBlock (referenceBuffer, referenceMidi);
            // The buffers are cleared so the first block's events are not replayed.
            givenMidi.clear();
            referenceMidi.clear();

            for (auto channel = 0; channel < 2; ++channel)
                for (auto i = 0; i < blockSize; ++i)
                    ASSERT_EQ (givenBuffer.getSample (channel, i), referenceBuffer.getSample (channel, i)) << block << " " << channel << " " << i;
        }

        EXPECT_EQ (given.processor.currentNote.load(), c.sounding);
        // The mod wheel's final value shows the out-of-order controller was applied after the
        // later one.
        EXPECT_EQ (given.processor.engine.modWheel.load(), reference.processor.engine.modWheel.load());
    }
}

TEST (VantlesAudioProcessor, ChannelMessagesShorterThanTheirStatusByteNeedsStartNothing)
{
    struct Case
    {
        std::vector<std::uint8_t> bytes;
        int sounding;
    };

    // A note-on without its velocity (or its note) would read bytes the event does not have: in practice those of the
    // message before it, here a controller that changes nothing.
    const Case cases[] = { { { 0x90 }, -1 }, { { 0x90, 0x3c }, -1 }, { { 0x90, 0x3c, 0x64 }, 60 } };
    // The controller sits right before the short message in the same buffer.
    const std::uint8_t controllerBefore[] = { 0xb0, 0x50, 0x64 };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bytes.size());
        PreparedProcessor p;
        juce::MidiBuffer midi;
        vantles::fuzz::appendRawEvent (midi, 0, controllerBefore, 3);
        vantles::fuzz::appendRawEvent (midi, 0, c.bytes.data(), (std::uint16_t) c.bytes.size());
        juce::AudioBuffer<float> buffer (2, blockSize);
        p.processor.processBlock (buffer, midi);

        EXPECT_EQ (p.processor.currentNote.load(), c.sounding);
        // A message too short for its status byte must not start the envelope or produce any
        // sound.
        EXPECT_EQ (p.processor.engine.ampEnvelope.isActive(), c.sounding >= 0);
        EXPECT_EQ (peak (buffer, 0, blockSize) > 0.0f, c.sounding >= 0);
    }
}

TEST (VantlesAudioProcessor, PrepareToPlayKeepsMidiLearnAndThePresetIdentity)
{
    PreparedProcessor p;
    auto& processor = p.processor;
    processor.beginLearn ("filterCutoff");
    processBlock (processor, blockSize, { { 0, controller (74, 0) } });
    processor.beginLearn ("drive");
    processor.setPresetInfo ("Kept", "factory:kept.xml");
    setParameter (processor, "osc2Level", -12.0f);

    // The processor is prepared again at a different rate and block size.
    processor.setRateAndBufferSizeDetails (96000.0, 512);
    processor.prepareToPlay (96000.0, 512);

    EXPECT_TRUE (processor.isLearning ("drive"));
    EXPECT_EQ (processor.getPresetName(), "Kept");
    EXPECT_EQ (processor.getPresetSource(), "factory:kept.xml");
    EXPECT_TRUE (processor.presetDirty);

    // The pending learn takes the next controller; the earlier binding still drives its parameter.
    processBlock (processor, 512, { { 0, controller (20, 127) }, { 1, controller (74, 127) } });
    EXPECT_FALSE (processor.isLearning ("drive"));
    EXPECT_FLOAT_EQ (rawValue (processor, "drive"), 24.0f);
    EXPECT_FLOAT_EQ (rawValue (processor, "filterCutoff"), 20000.0f);
}

TEST (VantlesAudioProcessor, PresetDocumentsSavedSectionsStayOutOfTheParameters)
{
    PreparedProcessor p;
    auto& processor = p.processor;
    processor.beginLearn ("filterCutoff");
    processBlock (processor, blockSize, { { 0, controller (74, 0) } });
    processor.setPresetInfo ("Mine", "user:/mine.xml");

    // The document carries its own "MIDILEARN" and "UISTATE", which applyPresetState must ignore.
    processor.applyPresetState (*juce::parseXML ("<PARAMS><PARAM id=\"drive\" value=\"5\"/>"
                                                 "<MIDILEARN><MAP cc=\"1\" param=\"osc1Wave\"/></MIDILEARN>"
                                                 "<UISTATE presetName=\"Other\" presetSource=\"factory:other.xml\" presetDirty=\"1\" activeView=\"3\"/>"
                                                 "</PARAMS>"));

    EXPECT_FLOAT_EQ (rawValue (processor, "drive"), 5.0f);
    EXPECT_FALSE (processor.apvts.state.getChildWithName ("MIDILEARN").isValid());
    EXPECT_FALSE (processor.apvts.state.getChildWithName ("UISTATE").isValid());
    // Only the 82 parameters are stored in the tree.
    EXPECT_EQ (processor.createStateXml()->getNumChildElements(), 82);
    EXPECT_EQ (processor.getPresetName(), "Mine");
    EXPECT_EQ (processor.getPresetSource(), "user:/mine.xml");
    EXPECT_FALSE (processor.presetDirty);

    // The saved state describes this processor: its own binding and identity, once each.
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    const auto document = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    // 82 parameters plus this processor's own "MIDILEARN" and "UISTATE".
    EXPECT_EQ (document->getNumChildElements(), 84);
    const auto* learned = document->getChildByName ("MIDILEARN");
    ASSERT_NE (learned, nullptr);
    ASSERT_EQ (learned->getNumChildElements(), 1);
    EXPECT_EQ (learned->getChildElement (0)->getStringAttribute ("param"), "filterCutoff");
    EXPECT_EQ (document->getChildByName ("UISTATE")->getStringAttribute ("presetName"), "Mine");
    // The document's activeView of 3 was not taken.
    EXPECT_EQ (document->getChildByName ("UISTATE")->getStringAttribute ("activeView"), "0");

    // The document's controller binding was not taken.
    const auto wave = rawValue (processor, "osc1Wave");
    // Controller 1 was bound in the document but not taken, so osc1Wave does not move.
    processBlock (processor, blockSize, { { 0, controller (1, 127) } });
    EXPECT_FLOAT_EQ (rawValue (processor, "osc1Wave"), wave);
}

TEST (VantlesAudioProcessor, StateRestoredWhileTheAudioThreadPlays)
{
    PreparedProcessor p;
    auto& processor = p.processor;
    // Two states with different values and names, so each restore changes what the audio thread
    // renders.
    const juce::MemoryBlock states[] = { stateWith (-20.0f, 3.0f, "first"), stateWith (-5.0f, 10.0f, "second") };

    std::atomic<bool> playing { true };
    std::atomic<int> blocksPlayed { 0 };
    std::atomic<bool> allFinite { true };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        // Each block plays a note every third block at a moving position, plus a mod wheel
        // controller at sample 7.
        for (auto n = 0; playing; ++n)
        {
            midi.clear();

            if (n % 3 == 0)
                midi.addEvent (noteOn (36 + n % 36), n % blockSize);

            midi.addEvent (controller (1, n % 128), 7);
            processor.processBlock (buffer, midi);

            for (auto channel = 0; channel < 2; ++channel)
                for (auto i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (channel, i)))
                        allFinite = false;

            // blocksPlayed is published after the finite check, so the main thread can wait on it.
            blocksPlayed = n + 1;
        }
    });

    // The last of the 100 restores (i = 99) uses the second state, which the checks after the join
    // rely on.
    for (auto i = 0; i < 100; ++i)
    {
        const auto& state = states[i % 2];
        processor.setStateInformation (state.getData(), (int) state.getSize());

        // Let a few blocks pass between restores.
        for (const auto target = blocksPlayed + 2; blocksPlayed < target;)
            std::this_thread::yield();
    }

    playing = false;
    audio.join();

    EXPECT_TRUE (allFinite);
    EXPECT_FLOAT_EQ (rawValue (processor, "osc2Level"), -5.0f);
    EXPECT_FLOAT_EQ (rawValue (processor, "drive"), 10.0f);
    EXPECT_EQ (processor.getPresetName(), "second");

    // The last restore silences the voice at the next block, as any restore does.
    processor.setStateInformation (states[1].getData(), (int) states[1].getSize());
    processBlock (processor, blockSize);
    EXPECT_EQ (processor.currentNote.load(), -1);
    EXPECT_EQ (processor.engine.lastNote, -1);
}

TEST (VantlesAudioProcessor, OutputIsFiniteAndCpuLoadIsTracked)
{
    PreparedProcessor p;
    processBlock (p.processor, blockSize, { { 0, noteOn (48) } });

    for (auto i = 0; i < 50; ++i)
    {
        const auto buffer = processBlock (p.processor, blockSize);

        for (auto channel = 0; channel < 2; ++channel)
            for (auto s = 0; s < blockSize; ++s)
                ASSERT_TRUE (std::isfinite (buffer.getSample (channel, s)));
    }

    // The load must be above zero and finite after 51 blocks.
    EXPECT_GT (p.processor.cpuLoadPercent.load(), 0.0f);
    EXPECT_TRUE (std::isfinite (p.processor.cpuLoadPercent.load()));
}

TEST (VantlesAudioProcessor, CpuLoadAverageMovesByTheBlocksDuration)
{
    // Each block moves the average toward its own load by its duration in seconds, kept within 0.005 to 0.5. Started
    // far above any load a block can have (below 1000 percent), the average falls by that share of itself.
    const struct
    {
        int samples;
        float share;
    } cases[] = { { 512, 0.0106667f }, { 64, 0.005f }, { 48000, 0.5f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.samples) + " samples at 48 kHz");
        PreparedProcessor p;
        // Because a block's own load is below 1000 percent, it changes the fall from 1e7 by less
        // than 1e-4 of itself, well inside the tolerance.
        constexpr auto start = 1.0e7f;
        p.processor.cpuLoadPercent = start;
        processBlock (p.processor, c.samples);

        const auto moved = (start - p.processor.cpuLoadPercent.load()) / start;
        EXPECT_NEAR (moved, c.share, 1.0e-3f * c.share);
    }
}

TEST (VantlesAudioProcessor, ProcessingAllocatesNothing)
{
    PreparedProcessor p;
    auto& processor = p.processor;
    processor.beginLearn ("filterCutoff");
    // The buffer is four times the announced size, so splitting the render is covered too.
    juce::AudioBuffer<float> buffer (2, 4 * blockSize);
    juce::MidiBuffer midi;

    // Keys, a learned controller, the wheels, pressure and silencing, in a block longer than announced.
    for (auto note = 0; note < 128; ++note)
        midi.addEvent (noteOn (note), note);

    midi.addEvent (controller (74, 90), 130);
    midi.addEvent (controller (74, 20), 140);
    midi.addEvent (controller (1, 64), 150);
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 12000), 160);
    midi.addEvent (juce::MidiMessage::channelPressureChange (1, 50), 170);
    midi.addEvent (noteOff (127), 300);
    midi.addEvent (controller (123, 0), 600);
    midi.addEvent (noteOn (60), 700);

    // The guard starts after all set-up and buffers exist, so only the three processBlock calls
    // are counted.
    vantles::test::AllocationGuard guard;

    for (auto i = 0; i < 3; ++i)
        processor.processBlock (buffer, midi);

    EXPECT_EQ (guard.getCount(), 0);
    // The learn takes controller 74, and its last value in the block, 20, sets cutoff to 20/127 of
    // its travel.
    EXPECT_FLOAT_EQ (rawValue (processor, "filterCutoff"), processor.apvts.getParameter ("filterCutoff")->convertFrom0to1 (20.0f / 127.0f));
}

TEST (VantlesAudioProcessor, TheFirstNoteOfANewProcessStartsNothingOnTheAudioThread)
{
    // A function-local static starts once per process, so the first note plays in a process of its own.
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    // EXPECT_EXIT runs the body in a child process, which exits with 0 only if the first note
    // allocated nothing.
    EXPECT_EXIT (
        {
            auto count = -1;

            {
                PreparedProcessor p;
                juce::AudioBuffer<float> buffer (2, blockSize);
                juce::MidiBuffer midi;
                midi.addEvent (noteOn (60), 10);

                vantles::test::AllocationGuard guard;
                p.processor.processBlock (buffer, midi);
                count = guard.getCount();
            }

            // Straight out, without the leak checks of an orderly exit.
            std::_Exit (count == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode (0), "");
}

TEST (VantlesAudioProcessor, NonFiniteAutomationNeverReachesTheOutputOrTheSavedState)
{
    constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr auto infinity = std::numeric_limits<float>::infinity();
    const auto isFinite = [] (const juce::AudioBuffer<float>& buffer)
    {
        for (auto channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (auto s = 0; s < buffer.getNumSamples(); ++s)
                if (! std::isfinite (buffer.getSample (channel, s)))
                    return false;

        return true;
    };

    // The count comes from a throwaway processor, so each iteration can build its own.
    const auto numParameters = static_cast<int> (VantlesAudioProcessor().getParameters().size());
    auto keptNonFinite = 0;

    for (auto index = 0; index < numParameters; ++index)
    {
        PreparedProcessor p;
        auto& processor = p.processor;
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
        ASSERT_NE (parameter, nullptr);
        SCOPED_TRACE (parameter->paramID.toStdString());

        // A note is held before the automation, so the bad values are written while the voice
        // plays.
        processBlock (processor, blockSize, { { 0, noteOn (48) } });

        // Written while the note plays, then with a new note reading the note-on settings.
        for (const auto value : { notANumber, infinity, -infinity, notANumber })
        {
            // Each non-finite value is followed by a new note that reads the note-on settings, and
            // then by ten more blocks.
            parameter->setValueNotifyingHost (value);
            ASSERT_TRUE (isFinite (processBlock (processor, blockSize, { { 0, noteOn (50) } })));

            for (auto block = 0; block < 10; ++block)
                ASSERT_TRUE (isFinite (processBlock (processor, blockSize)));
        }

        // The saved state holds a number in range: the default where the parameter kept the value that is not a
        // number (a choice rounds it to its first entry itself).
        const auto kept = processor.apvts.getRawParameterValue (parameter->paramID)->load();
        // This counts the parameters whose raw value kept a non-finite number.
        keptNonFinite += std::isfinite (kept) ? 0 : 1;
        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        const auto document = juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize()));
        ASSERT_NE (document, nullptr);
        const auto* element = document->getChildByAttribute ("id", parameter->paramID);
        ASSERT_NE (element, nullptr);
        // A missing value attribute reads as NaN and fails the range check.
        const auto savedValue = static_cast<float> (element->getDoubleAttribute ("value", notANumber));
        const auto& range = parameter->getNormalisableRange();
        // The saved value must lie within the parameter's range.
        EXPECT_TRUE (savedValue >= range.start && savedValue <= range.end) << savedValue;

        if (! std::isfinite (kept))
        {
            EXPECT_FLOAT_EQ (savedValue, parameter->convertFrom0to1 (parameter->getDefaultValue()));
        }

        // Set back to a number, the voice sounds again.
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
        // Both held keys are released and a new key is pressed, so the check below hears a note
        // started after the value was set back.
        processBlock (processor, blockSize, { { 0, noteOff (48) }, { 0, noteOff (50) }, { 10, noteOn (55) } });
        auto loudest = 0.0f;

        for (auto block = 0; block < 20; ++block)
        {
            const auto out = processBlock (processor, blockSize);
            ASSERT_TRUE (isFinite (out));
            loudest = std::max (loudest, peak (out, 0, blockSize));
        }

        // Each parameter's voice must sound again after it is set back.
        EXPECT_GT (loudest, 0.01f);
    }

    EXPECT_GT (keptNonFinite, 40); // every float and switch parameter
}
