/*
 * Drives VoiceScope with a real VantlesAudioProcessor behind it and checks the samples, trigger
 * offset, display gain, spectrum and repaints that the scope exposes. The scope is driven through
 * its mouse handler and through direct timerCallback calls. Tests set parameters, then press a
 * selector segment to pick oscillator 1, oscillator 2 or their mix, then tick. startNote and
 * processBlock feed audio that the next tick reads as live samples. Preview samples are recomputed
 * here from pdWaveform and the normalisation gains and compared with what the scope holds.
 */
#include "ui/widgets/VoiceScope.h"
#include "ProcessorTestHelpers.h"
#include "WidgetTestHelpers.h"
#include "engine/PdWaveform.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace vantles::test;
using vantles::ui::widgets::VoiceScope;

namespace
{
// Shared by the tests below; gtest builds a fresh processor and scope for each test.
class VoiceScopeTest : public ::testing::Test
{
protected:
    // Left edge of the three-segment selector: plot width + 8 - 144 - 4.
    float selectorLeft() const { return (float) (scope.getWidth() - 16) + 8.0f - 148.0f; }

    // Builds the event with mouseAt and hands it straight to mouseDown, so no window or message
    // loop is needed.
    void press (float x, float y) { scope.mouseDown (mouseAt (scope, { x, y })); }
    // At the default width of 580, selectorLeft is 564 + 8 - 148 = 424, so segments 0, 1 and 2 are
    // pressed at x 448, 496 and 544. These are the centres of the 48-wide segments, at y 22,
    // between the 12 and 32 limits that the selector test probes.
    void pressSegment (int segment) { press (selectorLeft() + 24.0f + 48.0f * (float) segment, 22.0f); }

    // Calls timerCallback directly, so a test controls exactly how many refreshes happen instead
    // of waiting on the 33 ms timer.
    void tick (int times = 1)
    {
        for (auto i = 0; i < times; ++i)
            scope.timerCallback();
    }

    /** Prepares the processor and starts a note, so the scope's next tick reads live samples. */
    juce::AudioBuffer<float> startNote (int numSamples)
    {
        // Note 57 starts at sample 0 of the block; the returned buffer lets a test compare live
        // samples with what the processor produced.
        prepare (processor);
        return processBlock (processor, numSamples, { { 0, noteOn (57) } });
    }

    // True when every sample from index first to the end is exactly zero; a first equal to the
    // sample count gives an empty range and true.
    bool samplesAreZeroFrom (int first) const
    {
        const auto& samples = scope.getSamples();
        return std::all_of (samples.begin() + first, samples.end(), [] (float s) { return s == 0.0f; });
    }

    // Declared before scope so it is constructed first, since scope's initialiser takes it;
    // swapping these members would hand the scope an unconstructed processor.
    VantlesAudioProcessor processor;
    VoiceScope scope { processor };
};

// Converts decibels to linear gain and treats -60 dB and below as silence: -6 dB gives about
// 0.501, -59 dB about 0.00112, and -60 dB exactly 0.
float levelGain (float decibels)
{
    return decibels > -60.0f ? std::pow (10.0f, decibels * 0.05f) : 0.0f;
}

// Fractional part that stays in [0, 1) for negative input too: frac(-0.375) is 0.625, which is how
// a -135 degree offset wraps.
float frac (float x)
{
    return x - std::floor (x);
}
} // namespace

// Source 2 is the mix; a scope that is not showing keeps all-zero samples through five ticks.
TEST_F (VoiceScopeTest, StartsAsAFlatPreviewOfTheMixAndStaysSoWhileHidden)
{
    EXPECT_EQ (scope.getWidth(), 580);
    EXPECT_EQ (scope.getHeight(), 256);
    EXPECT_FALSE (scope.isOpaque());
    EXPECT_TRUE (scope.isTimerRunning());
    EXPECT_EQ (scope.getTimerInterval(), 33);
    EXPECT_TRUE (scope.isPreviewMode());
    EXPECT_EQ (scope.getPreviewSource(), 2);
    EXPECT_TRUE (samplesAreZeroFrom (0));

    // The timer runs while hidden, but only a showing scope rebuilds its preview.
    tick (5);
    EXPECT_TRUE (scope.isPreviewMode());
    EXPECT_TRUE (samplesAreZeroFrom (0));
}

TEST_F (VoiceScopeTest, PreviewSamplesComeFromTheEnginesWaveformFunction)
{
    struct Case
    {
        int source;
        float wave1, depth1, level1, wave2, depth2, level2, phaseOffset;
    };

    // Each case holds the source, then the wave, DCW depth and level in dB for each oscillator,
    // then oscillator 2's phase offset in degrees. Waves are stored as float because they go to
    // setParameter as plain values.
    const Case cases[] = {
        { 0, 0, 0.0f, 0.0f, 0, 0.0f, -60.0f, 0.0f },    // plain cosine
        { 0, 0, 1.0f, -6.0f, 0, 0.0f, -60.0f, 0.0f },   // fully bent saw, quieter
        { 0, 1, 0.7f, 0.0f, 5, 0.5f, 0.0f, 0.0f },      // square; oscillator 2 plays no part
        { 1, 0, 0.0f, 0.0f, 5, 0.5f, 0.0f, 0.0f },      // resonant saw
        { 1, 0, 0.0f, 0.0f, 7, 0.3f, 3.0f, 90.0f },     // trapezoid, shifted a quarter cycle
        { 1, 0, 0.0f, 0.0f, 6, 0.8f, -12.0f, -135.0f }, // negative offsets wrap
        { 2, 2, 0.4f, 0.0f, 3, 0.6f, 0.0f, 45.0f },     // pulse and sinepulse averaged
        { 2, 4, 0.9f, 0.0f, 8, 0.0f, -60.0f, 0.0f },    // -60 dB silences oscillator 2 in the mix
        { 2, 8, 0.0f, 6.0f, 1, 1.0f, -59.0f, 180.0f },
    };

    // Per-wave scale factors indexed by wave number, which the scope's preview must apply too.
    const auto* gains = vantles::engine::waveNormalisationGains();

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("source " + juce::String (c.source) + ", waves " + juce::String (c.wave1) + " and "
                      + juce::String (c.wave2));
        setParameter (processor, "osc1Wave", c.wave1);
        setParameter (processor, "osc1DcwDepth", c.depth1);
        setParameter (processor, "osc1Level", c.level1);
        setParameter (processor, "osc2Wave", c.wave2);
        setParameter (processor, "osc2DcwDepth", c.depth2);
        setParameter (processor, "osc2Level", c.level2);
        setParameter (processor, "osc2PhaseOffset", c.phaseOffset);
        // The press rebuilds the preview at once, so the samples are compared without a tick.
        pressSegment (c.source);
        ASSERT_EQ (scope.getPreviewSource(), c.source);
        ASSERT_TRUE (scope.isPreviewMode());

        const auto w1 = (int) c.wave1, w2 = (int) c.wave2;
        auto mismatches = 0;

        for (auto i = 0; i < VoiceScope::numSamples; ++i)
        {
            // Index i maps to phase i / 512, one cycle per 512 samples; oscillator 2 adds its
            // offset in cycles, so 90 degrees adds 0.25.
            const auto phase = (float) i / 512.0f;
            const auto s1 =
                vantles::engine::pdWaveform (w1, frac (phase), c.depth1, 16.0f) * gains[w1] * levelGain (c.level1);
            const auto s2 = vantles::engine::pdWaveform (w2, frac (phase + c.phaseOffset / 360.0f), c.depth2, 16.0f)
                            * gains[w2] * levelGain (c.level2);
            const auto expected = c.source == 0 ? s1 : c.source == 1 ? s2 : (s1 + s2) * 0.5f;

            // Counts every mismatch beyond 1e-6 but reports only the first three, keeping the
            // output short when a whole preview is wrong.
            if (std::abs (scope.getSamples()[(size_t) i] - expected) > 1.0e-6f && mismatches++ < 3)
                ADD_FAILURE() << "sample " << i << ": " << scope.getSamples()[(size_t) i] << " instead of " << expected;
        }

        EXPECT_EQ (mismatches, 0);
    }
}

TEST_F (VoiceScopeTest, TheMixWithOscillatorTwoOffShowsOscillatorOneAtHalfHeight)
{
    // levelGain(-60) is 0, so the mix is oscillator 1 times 0.5, and a full-scale oscillator 1
    // peaks at 0.5 and -0.5.
    setParameter (processor, "osc2Level", -60.0f);
    pressSegment (2);
    const auto& samples = scope.getSamples();
    EXPECT_NEAR (*std::max_element (samples.begin(), samples.end()), 0.5f, 1.0e-4f);
    EXPECT_NEAR (*std::min_element (samples.begin(), samples.end()), -0.5f, 1.0e-4f);
}

TEST_F (VoiceScopeTest, SelectorPressesPickTheSegmentUnderTheMouseAndNothingElse)
{
    struct Case
    {
        float dx, y;
        int source; // -1: the press is ignored
    };

    // dx is measured from selectorLeft: the segments span [0, 48), [48, 96) and [96, 144) across,
    // and y must lie in [12, 32). Each -1 case sits just outside one of those edges.
    const Case cases[] = {
        { 0.0f, 12.0f, 0 },   { 47.9f, 20.0f, 0 },   { 48.0f, 20.0f, 1 },  { 96.0f, 31.9f, 2 },  { 143.9f, 20.0f, 2 },
        { -0.1f, 20.0f, -1 }, { 144.0f, 20.0f, -1 }, { 50.0f, 11.9f, -1 }, { 50.0f, 32.0f, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.dx) + ", " + juce::String (c.y));
        // First selects a segment other than the expected one, so a correct press is seen to
        // change the source; ignored presses start from source 2.
        pressSegment (c.source < 0 ? 2 : (c.source + 1) % 3);
        const auto before = scope.getPreviewSource();
        press (selectorLeft() + c.dx, c.y);
        EXPECT_EQ (scope.getPreviewSource(), c.source < 0 ? before : c.source);
    }
}

TEST_F (VoiceScopeTest, APressWhileSilentShowsTheNewSourceAtOnceTriggered)
{
    // Oscillator 2 at 0 dB with wave 1 gives a preview that peaks above 0.5 once source 1 is
    // picked.
    setParameter (processor, "osc2Level", 0.0f);
    setParameter (processor, "osc2Wave", 1.0f);
    pressSegment (1);

    EXPECT_TRUE (scope.isPreviewMode());
    EXPECT_EQ (scope.getPreviewSource(), 1);
    EXPECT_GT (*std::max_element (scope.getSamples().begin(), scope.getSamples().end()), 0.5f);
    EXPECT_GT (scope.getTriggerOffset(), 0) << "the press does not wait for the next tick to trigger";
}

TEST_F (VoiceScopeTest, ThePreviewTriggersOnTheFirstRiseThroughZeroAfterADip)
{
    // A plain cosine of 512 samples per cycle dips below -0.3 after sample 154 and rises through 0 at sample 384.
    pressSegment (0);
    tick();

    const auto offset = scope.getTriggerOffset();
    const auto& samples = scope.getSamples();
    // The rising sample that first reaches zero may be 384 or 385; the next two checks pin it to
    // the first non-negative sample after a negative one.
    EXPECT_GE (offset, 384);
    EXPECT_LE (offset, 385);
    EXPECT_GE (samples[(size_t) offset], 0.0f);
    EXPECT_LT (samples[(size_t) offset - 1], 0.0f);
    EXPECT_FLOAT_EQ (scope.getDisplayGain(), 1.0f);
}

TEST_F (VoiceScopeTest, AVeryQuietPreviewIsDrawnUntriggeredFromSampleZero)
{
    struct Case
    {
        float level;
        bool triggered;
    };

    // Triggering needs a peak of at least 0.001 / 0.3.
    const Case cases[] = { { -54.0f, false }, { -48.0f, true }, { 0.0f, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.level);
        setParameter (processor, "osc1Level", c.level);
        pressSegment (0);
        tick();
        // An offset of 0 means an untriggered draw from sample zero. -54 dB gives about 0.0020,
        // under the 0.00333 threshold, while -48 dB gives about 0.0040, over it.
        EXPECT_EQ (scope.getTriggerOffset() > 0, c.triggered);
        EXPECT_FLOAT_EQ (scope.getDisplayGain(), 1.0f);
    }
}

TEST_F (VoiceScopeTest, AShortLiveReadFillsTheRestWithZeros)
{
    pressSegment (0);
    // The press comes first, so a preview exists before the live block replaces it.
    const auto block = startNote (256);
    tick();

    ASSERT_FALSE (scope.isPreviewMode());
    const auto& samples = scope.getSamples();

    for (auto i = 0; i < 256; ++i)
        ASSERT_FLOAT_EQ (samples[(size_t) i], (block.getSample (0, i) + block.getSample (1, i)) * 0.5f) << i;

    // Only 256 samples were produced, so the rest is zero-filled; a non-zero sample 200 shows that
    // real audio was read.
    EXPECT_TRUE (samplesAreZeroFrom (256));
    EXPECT_GT (std::abs (samples[200]), 0.0f);
}

TEST_F (VoiceScopeTest, ATickThatReadsNothingKeepsTheLastLiveSamples)
{
    startNote (1024);
    tick();
    ASSERT_FALSE (scope.isPreviewMode());
    // A copy, so the comparison after the next tick sees any change.
    const auto before = scope.getSamples();

    tick(); // nothing new in the buffer: a silent tick
    EXPECT_FALSE (scope.isPreviewMode());
    EXPECT_EQ (scope.getSamples(), before);
}

TEST_F (VoiceScopeTest, ANearlySilentNoteLeavesThePreviewAsItIs)
{
    // Both levels at -60 keep the note's peak at or under the silence limit.
    setParameter (processor, "osc1Level", -60.0f);
    setParameter (processor, "outputGain", -60.0f);
    pressSegment (0);
    const auto preview = scope.getSamples();

    startNote (512);
    tick();
    EXPECT_TRUE (scope.isPreviewMode()) << "a peak of at most 0.0001 counts as silence";
    EXPECT_EQ (scope.getSamples(), preview);
}

TEST_F (VoiceScopeTest, APressWhileANoteSoundsOnlyMovesTheSelection)
{
    startNote (1024);
    tick();
    ASSERT_FALSE (scope.isPreviewMode());
    const auto live = scope.getSamples();

    pressSegment (1);
    EXPECT_EQ (scope.getPreviewSource(), 1);
    EXPECT_FALSE (scope.isPreviewMode());
    // A live display survives a press: only the source changes.
    EXPECT_EQ (scope.getSamples(), live);
}

TEST_F (VoiceScopeTest, LiveGainSettlesAtFourForQuietSignalsAndAtTheHeadroomTargetForLoudOnes)
{
    struct Case
    {
        float outputGain;
        float expectedGain; // 0: 0.85 over the peak
    };

    const Case cases[] = { { -30.0f, 4.0f }, { 6.0f, 0.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.outputGain);
        // A separate processor and scope for each case, so the gain adapted in one case does not
        // carry into the next.
        VantlesAudioProcessor player;
        VoiceScope liveScope (player);
        setParameter (player, "osc1DcwDepth", 1.0f);
        setParameter (player, "outputGain", c.outputGain);
        prepare (player);
        processBlock (player, 256, { { 0, noteOn (45) } });

        // 120 blocks of 1024 samples, with a tick after each, give the display gain time to
        // settle.
        for (auto i = 0; i < 120; ++i)
        {
            processBlock (player, 1024);
            liveScope.timerCallback();
        }

        ASSERT_FALSE (liveScope.isPreviewMode());
        const auto& samples = liveScope.getSamples();
        // Largest sample by magnitude, positive or negative, found by comparing absolute values.
        const auto peak = std::abs (*std::max_element (samples.begin(), samples.end(),
                                                       [] (float a, float b) { return std::abs (a) < std::abs (b); }));
        // Loud signals expect 0.85 over the peak, clamped to [1, 4]: a peak of 0.5 expects 1.7.
        const auto expected = c.expectedGain > 0.0f ? c.expectedGain : juce::jlimit (1.0f, 4.0f, 0.85f / peak);
        EXPECT_NEAR (liveScope.getDisplayGain(), expected, 0.02f * expected);

        if (c.expectedGain > 0.0f)
        {
            // The quiet case reaches 4 only through the clamp, which needs 0.85 / peak above 4,
            // that is, a peak below 0.2125.
            EXPECT_LT (peak, 0.85f / 4.0f);
        }
    }
}

TEST_F (VoiceScopeTest, RepaintsOnlyWhenWhatItDrawsMoves)
{
    pressSegment (0);
    // The scope now owns the counter, which counts invalidations instead of painting.
    auto& repaints = RepaintCounter::attachTo (scope);

    // The spectrum of the preview settles within a few seconds of ticks; then nothing moves.
    tick (200);
    repaints.reset();
    tick (10);
    EXPECT_EQ (repaints.getCount(), 0);

    startNote (1024);
    tick();
    EXPECT_EQ (repaints.getCount(), 1) << "live samples arrived";

    pressSegment (2);
    EXPECT_EQ (repaints.getCount(), 2) << "a selector press repaints";
}

TEST_F (VoiceScopeTest, ASettledSpectrumFollowsTheNextPreview)
{
    // Idle ticks skip the work whose result would not change; a new preview must still reach the spectrum.
    setPlain (processor, "osc2Wave", 4.0f);
    pressSegment (0);
    // 1000 ticks drive the spectrum to its settled state, in which idle ticks stop updating it.
    tick (1000);
    ASSERT_TRUE (scope.getSpectrum().isSettled());
    const auto before = scope.getSpectrum().getMagnitude (2);

    pressSegment (1); // oscillator 2: another wave
    tick();
    EXPECT_NE (scope.getSpectrum().getMagnitude (2), before);
    EXPECT_FALSE (scope.getSpectrum().isSettled());
}

TEST_F (VoiceScopeTest, ThePreviewReturnsAfterLiveSamplesWithTheSameParameters)
{
    pressSegment (0);
    const auto preview = scope.getSamples();

    // Live samples replace the preview; the same parameters must still bring it back.
    startNote (1024);
    tick();
    ASSERT_FALSE (scope.isPreviewMode());
    ASSERT_NE (scope.getSamples(), preview);

    processBlock (processor, 256, { { 0, noteOff (57) } });
    // A negative currentNote confirms the note has ended before the next press.
    ASSERT_LT (processor.currentNote.load(), 0);
    pressSegment (0);
    EXPECT_TRUE (scope.isPreviewMode());
    // Rebuilding from identical parameters must give bit-identical samples.
    EXPECT_EQ (scope.getSamples(), preview);
}

TEST_F (VoiceScopeTest, PaintsItsFrameAndStaysInsideItsBounds)
{
    // 14 x 14 and 60 x 40 are narrower than the 144-wide selector, so painting at these sizes must
    // still stay inside the bounds.
    for (const auto& size : { juce::Point<int> (580, 256), juce::Point<int> (14, 14), juce::Point<int> (60, 40) })
    {
        SCOPED_TRACE (size.toString());
        scope.setSize (size.x, size.y);
        pressSegment (0);
        tick();

        // A transparent 10-pixel margin on every side, with the origin moved into it, so any paint
        // outside the component shows as alpha at (5, 5) or past the far corner.
        juce::Image image (juce::Image::ARGB, size.x + 20, size.y + 20, true);
        {
            juce::Graphics g (image);
            g.setOrigin (10, 10);
            scope.paintEntireComponent (g, true);
        }

        // The well fills the inside; nothing is painted around the component.
        EXPECT_TRUE (near (image.getPixelAt (10 + size.x / 2, 10 + 2), vantles::ui::palette::well, 16));
        EXPECT_EQ (image.getPixelAt (5, 5).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (size.x + 15, size.y + 15).getAlpha(), 0);
    }
}

TEST_F (VoiceScopeTest, AfterANoteEndsThePreviewReturnsOnTheThirdSilentTickWhileShowing)
{
    // Without DISPLAY the scope cannot be shown, and isShowing would never become true.
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "needs a display to show the scope";

    scope.addToDesktop (0);
    scope.setVisible (true);
    ASSERT_TRUE (scope.isShowing());

    startNote (1024);
    tick();
    ASSERT_FALSE (scope.isPreviewMode());

    processBlock (processor, 256, { { 0, noteOff (57) } });
    tick (2);
    EXPECT_FALSE (scope.isPreviewMode()) << "two silent ticks keep the live display";
    tick();
    EXPECT_TRUE (scope.isPreviewMode());
    EXPECT_NEAR (*std::max_element (scope.getSamples().begin(), scope.getSamples().end()), 0.5f, 1.0e-4f)
        << "the default mix: oscillator 1 at half height";

    // Removed from the desktop before the fixture destroys the scope.
    scope.removeFromDesktop();
}
