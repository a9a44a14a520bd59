/*
 * Tests the LFO preview strip. `previewShape` is checked against fixed points and against the
 * engine `Lfo`. The strip's scroll speed, phase wrap, path geometry, painting, repaint policy and
 * drag editing are checked through a fixture that owns a processor and a strip over its `apvts`.
 * `tick` calls the strip's timer callback directly, so phase and repaints can be counted without
 * real time passing. A final test builds the strip over a partial parameter layout to check its
 * fallbacks.
 */
#include "ui/widgets/LfoPreviewStrip.h"
#include "PartialProcessor.h"
#include "WidgetTestHelpers.h"
#include "engine/Lfo.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

using namespace vantles::test;
using vantles::ui::widgets::LfoPreviewStrip;
namespace palette = vantles::ui::palette;

namespace
{
/** Normalised "lfo1Rate" position of a sync division (0 "1/1" ... 9 "1/32"). */
float divisionPosition (int division)
{
    // Spreads the ten divisions evenly over 0 to 1. For example, division 3 ("1/4") maps to 1/3.
    return (float) division / 9.0f;
}

class LfoPreviewStripTest : public ::testing::Test
{
protected:
    juce::RangedAudioParameter& param (const char* id) { return parameter (processor, id); }

    // Each call stands in for one timer period, so the test decides exactly how many ticks run.
    void tick (int times)
    {
        for (auto i = 0; i < times; ++i)
            strip.timerCallback();
    }

    VantlesAudioProcessor processor;
    LfoPreviewStrip strip { processor.apvts };
};
} // namespace

// Every point is also checked one and seven cycles later, so the shape must repeat with period 1.
// Out-of-range shapes -1, 4 and 99 behave like the sine.
TEST (LfoPreviewShape, KeyPointsOfEachShape)
{
    struct Case
    {
        int shape;
        float x, expected;
    };

    const Case cases[] = {
        { 0, 0.0f, 0.0f },  { 0, 0.25f, 1.0f },  { 0, 0.75f, -1.0f }, { 1, 0.0f, -1.0f },   { 1, 0.25f, 0.0f },
        { 1, 0.5f, 1.0f },  { 1, 0.75f, 0.0f },  { 2, 0.2f, 1.0f },   { 2, 0.7f, -1.0f },   { 2, 0.0f, 1.0f },
        { 2, 0.5f, -1.0f }, { -1, 0.25f, 1.0f }, { 4, 0.25f, 1.0f },  { 99, 0.75f, -1.0f },
    };

    for (const auto& c : cases)
    {
        for (const auto cycles : { 0.0f, 1.0f, 7.0f })
        {
            SCOPED_TRACE (juce::String (c.shape) + " at " + juce::String (c.x + cycles));
            EXPECT_NEAR (LfoPreviewStrip::previewShape (c.shape, c.x + cycles), c.expected, 1.0e-5f);
        }
    }
}

// The preview must match the engine LFO bit for bit at the same phase. Positions go past 1, up to
// about 2.7, so the engine's wrapping of phase in `resetPhase` is also exercised.
TEST (LfoPreviewShape, SinTriAndSqrAreTheEngineLfoAtThatPhase)
{
    for (auto shape = 0; shape < 3; ++shape)
    {
        for (auto i = 0; i < 200; ++i)
        {
            const auto x = (float) i * 0.0137f;
            SCOPED_TRACE (juce::String (shape) + " at " + juce::String (x));
            vantles::engine::Lfo lfo;
            lfo.prepare (48000.0);
            lfo.update (1.0f, 0.5f, shape, false, 0.0f);
            lfo.resetPhase (x);
            EXPECT_EQ (LfoPreviewStrip::previewShape (shape, x), lfo.nextValue());
        }
    }
}

// Sixteen cycles are sampled, one value each.
TEST (LfoPreviewShape, SampleAndHoldHoldsTheValuesTheEngineDrawsOnePerCycle)
{
    // A prepared engine LFO at 120 Hz and 48 kHz: 400 samples a cycle; the middle sample shows each cycle's value.
    vantles::engine::Lfo lfo;
    lfo.prepare (48000.0);
    lfo.update (120.0f, 0.5f, 3, false, 0.0f);
    std::vector<float> played;

    for (auto sample = 0; sample < 16 * 400; ++sample)
    {
        const auto value = lfo.nextValue();

        if (sample % 400 == 200)
            played.push_back (value);
    }

    std::set<float> distinct;

    for (size_t cycle = 0; cycle < played.size(); ++cycle)
    {
        SCOPED_TRACE (cycle);
        const auto x = (float) cycle;
        EXPECT_EQ (LfoPreviewStrip::previewShape (3, x + 0.5f), played[cycle]);
        // Within one cycle the held value does not change.
        EXPECT_EQ (LfoPreviewStrip::previewShape (3, x), LfoPreviewStrip::previewShape (3, x + 0.99f)) << "held";
        EXPECT_EQ (LfoPreviewStrip::previewShape (3, x + 0.3f), LfoPreviewStrip::previewShape (3, x + 16.3f))
            << "the pattern repeats every 16 cycles, so the scroll's wrap is seamless";
        EXPECT_LE (std::abs (played[cycle]), 1.0f);
        distinct.insert (played[cycle]);
    }

    // All sixteen held values differ, so the check above cannot pass by the preview returning a
    // constant.
    EXPECT_EQ (distinct.size(), 16u);
}

// The timer interval of 33 ms gives about 30 ticks a second. Synchronised rates follow beats per
// second divided by the division's beats. For example, 1/4 (one beat) at 120 BPM gives 2 cycles,
// and 1/32 (0.125 beats) at 240 BPM gives 32.
TEST_F (LfoPreviewStripTest, ScrollsAtTheFreeRateOrAtTheTempoOfTheDivision)
{
    EXPECT_EQ (strip.getWidth(), 280);
    EXPECT_EQ (strip.getHeight(), 70);
    EXPECT_EQ (strip.getTimerInterval(), 33);
    EXPECT_EQ (strip.getPhase(), 0.0f);

    struct Case
    {
        const char* what;
        bool sync;
        float rate; // Hz when free, normalised position when synchronised
        float bpm;
        float cyclesPerSecond;
    };

    const Case cases[] = {
        { "free at the default 1 Hz", false, 1.0f, 120.0f, 1.0f },
        { "free at the top", false, 20.0f, 120.0f, 20.0f },
        { "free at the bottom", false, 0.05f, 120.0f, 0.05f },
        { "1/4 at 120 BPM", true, divisionPosition (3), 120.0f, 2.0f },
        { "1/1 at 120 BPM", true, divisionPosition (0), 120.0f, 0.5f },
        { "the middle of the rate picks 1/8", true, 0.5f, 120.0f, 4.0f },
        { "1/32 at 240 BPM", true, 1.0f, 240.0f, 32.0f },
        { "1/4 at 60 BPM", true, divisionPosition (3), 60.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setPlain (processor, "lfo1Sync", c.sync ? 1.0f : 0.0f);
        setPlain (processor, "lfoSyncBpm", c.bpm);

        // In sync mode the rate is set as a normalised position, so the raw value goes straight to
        // the parameter.
        if (c.sync)
            param ("lfo1Rate").setValueNotifyingHost (c.rate);
        else
            setPlain (processor, "lfo1Rate", c.rate);

        EXPECT_NEAR (strip.cyclesPerSecond(), c.cyclesPerSecond, c.cyclesPerSecond * 1.0e-5f);
    }

    setPlain (processor, "lfo1Sync", 0.0f);
    setPlain (processor, "lfo1Rate", 1.0f);
    // At 1 Hz, 15 ticks of a thirtieth of a second each advance the phase by half a cycle.
    tick (15);
    EXPECT_NEAR (strip.getPhase(), 0.5f, 1.0e-5f) << "30 ticks a second";

    // At 20 Hz each tick moves two thirds of a cycle; the position stays within 0..16 and wraps by 16.
    setPlain (processor, "lfo1Rate", 20.0f);
    // Tracks the phase independently: 20/30 of a cycle per tick, wrapping by 16 whenever it passes
    // 16.
    auto expected = 0.5;

    for (auto i = 0; i < 100; ++i)
    {
        tick (1);
        expected += (double) strip.cyclesPerSecond() / 30.0;

        if (expected > 16.0)
            expected -= 16.0;

        ASSERT_GE (strip.getPhase(), 0.0f);
        ASSERT_LE (strip.getPhase(), 16.0f);
        ASSERT_NEAR (strip.getPhase(), expected, 1.0e-3) << i;
    }
}

// The 280-pixel strip draws 256 vertices from x = 8 to x = 272 across two cycles. Each y is 35,
// the middle of the 70-pixel height, minus the shape value times 21.6 times the depth.
TEST_F (LfoPreviewStripTest, TwoCyclesAcrossTheWellScaledByTheDepth)
{
    param ("lfo1Depth").setValueNotifyingHost (1.0f);
    auto points = pathVertices (strip.wavePath());
    ASSERT_EQ (points.size(), 256u);
    EXPECT_FLOAT_EQ (points.front().x, 8.0f);
    EXPECT_FLOAT_EQ (points.back().x, 272.0f);

    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto u = (float) i / 255.0f;
        ASSERT_NEAR (points[i].y, 35.0f - LfoPreviewStrip::previewShape (0, u * 2.0f) * 21.6f, 1.0e-3f) << i;
    }

    setPlain (processor, "lfo1Shape", 2.0f);
    param ("lfo1Depth").setValueNotifyingHost (0.5f);
    points = pathVertices (strip.wavePath());
    // Vertex 10 sits in the first half of the first cycle and vertex 80 in the second half, so at
    // depth 0.5 the square is 10.8 above and below the centre.
    EXPECT_NEAR (points[10].y, 35.0f - 10.8f, 1.0e-3f) << "a square at half depth";
    EXPECT_NEAR (points[80].y, 35.0f + 10.8f, 1.0e-3f);

    param ("lfo1Depth").setValueNotifyingHost (0.0f);

    for (const auto& point : pathVertices (strip.wavePath()))
        ASSERT_FLOAT_EQ (point.y, 35.0f) << "depth 0 is a flat line through the centre";

    // At width 16 the two 8-pixel margins leave no room, so the path is empty. Painting it must
    // still succeed.
    strip.setSize (16, 70);
    EXPECT_TRUE (strip.wavePath().isEmpty());
    snapshot (strip);
}

TEST_F (LfoPreviewStripTest, PaintsTheWaveInTheLfoColour)
{
    setPlain (processor, "lfo1Shape", 2.0f);
    param ("lfo1Depth").setValueNotifyingHost (1.0f);
    const auto image = snapshot (strip);

    // At full depth the square's top is y = 35 − 21.6 ≈ 13.4, so row 13 sits on the wave. Row 50
    // lies below the lower level (56.6) and shows the well, and row 0 shows the frame.
    EXPECT_TRUE (near (image.getPixelAt (40, 13), palette::sourceLfo)) << "the square's top";
    EXPECT_TRUE (near (image.getPixelAt (40, 50), palette::well));
    EXPECT_TRUE (near (image.getPixelAt (140, 0), palette::textMuted)) << "frame";
}

// A moving wave repaints the whole strip on each tick. At depth 0 it repaints once as the line
// flattens and then stops, while any nonzero depth such as 0.01 repaints every tick again.
TEST_F (LfoPreviewStripTest, EveryTickRepaintsTheStripUnlessItShowsAFlatLineStill)
{
    auto& repaints = RepaintCounter::attachTo (strip);
    param ("lfo1Depth").setValueNotifyingHost (0.5f);

    tick (3);
    EXPECT_EQ (repaints.getCount(), 3);
    EXPECT_TRUE (repaints.wasWhole());

    param ("lfo1Depth").setValueNotifyingHost (0.0f);
    repaints.reset();
    tick (3);
    EXPECT_EQ (repaints.getCount(), 1) << "the line flattens once, then nothing moves";

    param ("lfo1Depth").setValueNotifyingHost (0.01f);
    repaints.reset();
    tick (2);
    EXPECT_EQ (repaints.getCount(), 2);
}

// The horizontal drag edits rate and the vertical drag edits depth: 60 pixels right add 0.25 to
// the rate and 40 pixels up add 0.2 to the depth. The far drag clamps both to their ends, and each
// parameter sees exactly two changes within one gesture.
TEST_F (LfoPreviewStripTest, ADiagonalDragEditsRateAndDepthInOneGestureEach)
{
    param ("lfo1Rate").setValueNotifyingHost (0.5f);
    param ("lfo1Depth").setValueNotifyingHost (0.2f);
    GestureCount rate (param ("lfo1Rate"));
    GestureCount depth (param ("lfo1Depth"));
    const juce::Point<float> start (100.0f, 40.0f);

    strip.mouseDown (mouseAt (strip, start));
    strip.mouseDrag (
        mouseAt (strip, start + juce::Point<float> (60.0f, -40.0f), juce::ModifierKeys::leftButtonModifier, 1, start));
    EXPECT_NEAR (param ("lfo1Rate").getValue(), 0.75f, 1.0e-6f) << "240 pixels span the rate";
    EXPECT_NEAR (param ("lfo1Depth").getValue(), 0.4f, 1.0e-6f) << "200 pixels span the depth";

    strip.mouseDrag (mouseAt (strip, start + juce::Point<float> (-500.0f, -500.0f),
                              juce::ModifierKeys::leftButtonModifier, 1, start));
    EXPECT_EQ (param ("lfo1Rate").getValue(), 0.0f);
    EXPECT_EQ (param ("lfo1Depth").getValue(), 1.0f);
    strip.mouseUp (mouseAt (strip, start, {}, 1, start));

    EXPECT_TRUE (rate.isOneGesture());
    EXPECT_TRUE (depth.isOneGesture());
    EXPECT_EQ (rate.changes, 2);
    EXPECT_EQ (depth.changes, 2);

    // A strip that goes away mid-drag ends both gestures.
    GestureCount unfinishedRate (param ("lfo1Rate"));
    // The strip in the inner scope starts both gestures and is destroyed without a mouse-up, so
    // its destructor must end them.
    GestureCount unfinishedDepth (param ("lfo1Depth"));
    {
        LfoPreviewStrip other (processor.apvts);
        other.mouseDown (mouseAt (other, start));
    }
    EXPECT_TRUE (unfinishedRate.isOneGesture());
    EXPECT_TRUE (unfinishedDepth.isOneGesture());
}

// With no parameters at all the strip uses 1 Hz, half depth and a sine. Vertex 32 lies near a
// quarter cycle, so it sits about 10.8 above the centre.
TEST (LfoPreviewStripMissingParameters, FallsBackToOneHertzHalfDepthSinAnd120Bpm)
{
    PartialProcessor empty ({});
    LfoPreviewStrip bare (empty.state);
    EXPECT_EQ (bare.cyclesPerSecond(), 1.0f);
    EXPECT_NEAR (pathVertices (bare.wavePath())[32].y, 35.0f - 10.8f * LfoPreviewStrip::previewShape (0, 0.25f),
                 1.0e-3f)
        << "sin at half depth";

    // Synchronised without tempo or rate: 120 BPM and half a beat.
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // Only sync and depth exist here, so the tempo falls back to 120 BPM and the division to half
    // a beat, giving 4 cycles a second.
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "lfo1Sync", 1 }, "lfo 1 sync",
                                                              juce::StringArray { "free", "sync" }, 1));
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "lfo1Depth", 1 }, "lfo 1 depth", 0.0f,
                                                             1.0f, 0.3f));
    PartialProcessor synced (std::move (layout));
    LfoPreviewStrip strip (synced.state);
    EXPECT_FLOAT_EQ (strip.cyclesPerSecond(), 4.0f);

    // Without a rate to edit, a drag edits nothing.
    GestureCount depth (*synced.state.getParameter ("lfo1Depth"));
    // Depth is present but stays untouched, since a drag edits nothing when there is no rate
    // parameter.
    strip.mouseDown (mouseAt (strip, { 50.0f, 50.0f }));
    strip.mouseDrag (mouseAt (strip, { 90.0f, 10.0f }, juce::ModifierKeys::leftButtonModifier, 1,
                              juce::Point<float> (50.0f, 50.0f)));
    strip.mouseUp (mouseAt (strip, { 90.0f, 10.0f }, {}, 1, juce::Point<float> (50.0f, 50.0f)));
    EXPECT_EQ (depth.begins + depth.changes, 0);
}
