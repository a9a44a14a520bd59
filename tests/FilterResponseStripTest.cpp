/*
 * Tests the filter response strip's plot geometry and its mapping of frequency and level. It
 * covers the magnitude approximation for each filter model, the response and envelope curves, the
 * cutoff and envelope handles, and the drags that edit them inside host gestures. It also covers
 * the timer-driven refresh and repaint rules, cross-thread delivery through ParameterWatch, and
 * behaviour with missing parameters or a strip destroyed mid-drag. The fixture builds a processor
 * and a strip on its state, and each setter runs a timer tick so the strip takes up the change.
 */
#include "ui/widgets/FilterResponseStrip.h"
#include "PartialProcessor.h"
#include "ProcessorTestHelpers.h"
#include "WidgetTestHelpers.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

using namespace vantles::test;
using vantles::ui::ParameterWatch;
using vantles::ui::widgets::FilterResponseStrip;

namespace
{
/** Counts the gestures and value changes of one parameter. */
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    // Registers on construction and removes itself on destruction, so it must not outlive the
    // parameter it watches.
    explicit GestureCounter (juce::AudioProcessorParameter& p)
        : parameter (p)
    {
        parameter.addListener (this);
    }
    ~GestureCounter() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override
    {
        ++changes;
        // Sticky: once any change arrives with no gesture open it stays true; tests reset it after
        // their own setup.
        changedOutsideGesture = changedOutsideGesture || ! inGesture;
    }

    void parameterGestureChanged (int, bool starting) override
    {
        // Increments whichever counter the flag picks; inGesture follows only the latest begin or
        // end.
        ++(starting ? begins : ends);
        inGesture = starting;
    }

    juce::AudioProcessorParameter& parameter;
    int begins = 0, ends = 0, changes = 0;
    bool inGesture = false, changedOutsideGesture = false;
};

float gridFrequency (int i)
{
    // The i-th of 96 log-spaced points from 20 Hz to 20 kHz: i = 0 gives 20, i = 95 gives 20000,
    // and i = 48 gives about 656.
    return std::pow (10.0f, std::log10 (20.0f) + (float) i / 95.0f * (std::log10 (20000.0f) - std::log10 (20.0f)));
}

float decibels (float gain)
{
    // Amplitude to decibels: 0.5 gives about -6.02 and 1 gives 0.
    return 20.0f * std::log10 (gain);
}

class FilterResponseStripTest : public ::testing::Test
{
protected:
    // One tick up front, so the curves exist before the first check.
    FilterResponseStripTest() { strip.timerCallback(); }

    juce::RangedAudioParameter& parameter (const char* id) { return *processor.apvts.getParameter (id); }

    void setNormalised (const char* id, float value)
    {
        parameter (id).setValueNotifyingHost (value);
        strip.timerCallback();
    }

    void set (const char* id, float plainValue)
    {
        setParameter (processor, id, plainValue);
        strip.timerCallback();
    }

    void press (juce::Point<float> at)
    {
        // Rounded to whole pixels and kept as the mouse-down origin for later drags and the
        // release, so drag offsets are measured from the same point the strip saw.
        pressPosition = at.roundToInt().toFloat();
        strip.mouseDown (mouseAt (strip, pressPosition));
    }

    void dragTo (juce::Point<float> at) { strip.mouseDrag (mouseAt (strip, at, juce::ModifierKeys::leftButtonModifier, 1, pressPosition)); }
    void release (juce::Point<float> at) { strip.mouseUp (mouseAt (strip, at, juce::ModifierKeys::leftButtonModifier, 1, pressPosition)); }

    VantlesAudioProcessor processor;
    // Declared after the processor, so the processor's state exists when the strip is built from
    // it.
    FilterResponseStrip strip { processor.apvts };
    juce::Point<float> pressPosition;
};
} // namespace

TEST_F (FilterResponseStripTest, PlotLeavesABandForTheLabelsAndMapsFrequencyAndLevel)
{
    EXPECT_EQ (strip.getWidth(), 580);
    EXPECT_EQ (strip.getHeight(), 100);
    // The plot is inset by 8 on each side with a 20-pixel band below: 580 - 16 = 564 wide and 100
    // - 8 - 20 = 72 tall, ending at y 80.
    EXPECT_EQ (strip.getPlotArea(), juce::Rectangle<int> (8, 8, 564, 72));
    EXPECT_TRUE (strip.isTimerRunning());
    // The strip redraws on a 66 ms timer.
    EXPECT_EQ (strip.getTimerInterval(), 66);

    EXPECT_FLOAT_EQ (strip.xForFrequency (20.0f), 8.0f);
    // 632.4555 is sqrt(20 × 20000), the log-scale midpoint, so it sits at the centre: 8 + 564 / 2
    // = 290.
    EXPECT_NEAR (strip.xForFrequency (632.4555f), 290.0f, 0.01f);
    EXPECT_FLOAT_EQ (strip.xForFrequency (20000.0f), 572.0f);
    // Frequencies outside 20 Hz to 20 kHz clamp to the plot's edges, and x positions outside it
    // map back to those frequencies.
    EXPECT_FLOAT_EQ (strip.xForFrequency (5.0f), 8.0f);
    EXPECT_FLOAT_EQ (strip.xForFrequency (50000.0f), 572.0f);
    EXPECT_NEAR (strip.frequencyForX (290.0f), 632.4555f, 0.01f);
    EXPECT_NEAR (strip.frequencyForX (-40.0f), 20.0f, 0.001f);
    EXPECT_NEAR (strip.frequencyForX (900.0f), 20000.0f, 0.5f);

    // +12 dB is at the top and -36 dB at the bottom: 72 pixels over 48 dB is 1.5 per dB, so 0 dB
    // is 8 + 12 × 1.5 = 26, and lower levels clamp to the bottom.
    EXPECT_FLOAT_EQ (strip.yForDecibels (-36.0f), 80.0f);
    EXPECT_FLOAT_EQ (strip.yForDecibels (12.0f), 8.0f);
    EXPECT_FLOAT_EQ (strip.yForDecibels (0.0f), 26.0f);
    EXPECT_FLOAT_EQ (strip.yForDecibels (-90.0f), 80.0f);

    strip.setSize (100, 20);
    // Height 20 leaves 20 - 28 < 0, held at 0; the width is 100 - 16 = 84.
    EXPECT_EQ (strip.getPlotArea(), juce::Rectangle<int> (8, 8, 84, 0));
    strip.setSize (10, 10);
    EXPECT_TRUE (strip.getPlotArea().isEmpty());
}

TEST (FilterResponseStripCurve, KeyPointsOfTheApproximation)
{
    struct Case
    {
        const char* what;
        float ratio, resonance;
        int model;
        float dB;
    };

    // About 0.953: the factor the expected value allows at the cutoff from each dip one octave
    // away, 1 - 0.25 × e^(-3.5 (ln 2)^2).
    const auto notchSide = 1.0f - std::exp (-std::pow (std::log (2.0f), 2.0f) * 3.5f) * 0.25f;

    const Case cases[] = {
        { "resonance 0 is 3 dB down at the cutoff", 1.0f, 0.0f, 0, -3.0103f },
        { "every low-pass model alike", 1.0f, 0.0f, 1, -3.0103f },
        { "steiner", 1.0f, 0.0f, 2, -3.0103f },
        { "flat far below the cutoff", 0.01f, 0.0f, 0, 0.0f },
        { "24 dB per octave above it", 2.0f, 0.0f, 0, decibels (1.0f / std::sqrt (257.0f)) },
        { "moog peak at full resonance", 1.0f, 1.0f, 0, decibels (4.0f + std::sqrt (0.5f)) },
        { "tb303 peaks higher", 1.0f, 1.0f, 1, decibels (5.0f + std::sqrt (0.5f)) },
        { "steiner lower", 1.0f, 1.0f, 2, decibels (3.25f + std::sqrt (0.5f)) },
        { "unknown models draw as moog", 1.0f, 1.0f, 7, decibels (4.0f + std::sqrt (0.5f)) },
        { "phase notch of 25 % at the cutoff", 1.0f, 0.0f, 3, decibels (0.75f * notchSide * notchSide) },
        { "phase flat far away", 0.001f, 0.5f, 3, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case must hold within 0.01 dB.
        EXPECT_NEAR (decibels (FilterResponseStrip::responseMagnitude (c.ratio, c.resonance, c.model)), c.dB, 0.01f);
    }

    // The phase model dips at half, once and twice the cutoff (at resonance 0 the outer dips merge into the middle
    // one).
    for (const auto resonance : { 0.5f, 1.0f })
    {
        SCOPED_TRACE (resonance);

        for (const auto notch : { 0.5f, 1.0f, 2.0f })
        {
            const auto at = FilterResponseStrip::responseMagnitude (notch, resonance, 3);
            // A dip means a local minimum: 15 % above or below it reads higher.
            EXPECT_LT (at, FilterResponseStrip::responseMagnitude (notch * 1.15f, resonance, 3));
            EXPECT_LT (at, FilterResponseStrip::responseMagnitude (notch / 1.15f, resonance, 3));
        }
    }
}

TEST_F (FilterResponseStripTest, TheCurveIs96PointsAcrossThePlotThreeDecibelsDownAtTheCutoff)
{
    // Grid point 48, so the cutoff falls exactly on a drawn point.
    set ("filterCutoff", gridFrequency (48));
    set ("filterReso", 0.0f);
    const auto points = pathVertices (strip.getResponseCurve());

    ASSERT_EQ (points.size(), 96u);
    EXPECT_FLOAT_EQ (points.front().x, 8.0f);
    EXPECT_FLOAT_EQ (points.back().x, 572.0f);
    // -3.0103 dB is 1 / sqrt(2) in amplitude, the resonance-0 value at the cutoff, and point 0 at
    // 20 Hz is far enough below the cutoff to read flat.
    EXPECT_NEAR (points[48].y, strip.yForDecibels (-3.0103f), 0.02f);
    EXPECT_NEAR (points[0].y, strip.yForDecibels (0.0f), 0.02f);
}

TEST_F (FilterResponseStripTest, TheEnvelopeCurveSitsAtTheReachedCutoffClampedTo20kHz)
{
    set ("filterReso", 0.4f);
    set ("filterCutoff", 20000.0f);
    set ("filterEnvAmount", 0.0f);
    const auto atTop = pathVertices (strip.getResponseCurve());

    set ("filterCutoff", 5000.0f);
    // 48 semitones is 4 octaves: 5 kHz reaches 80 kHz, above the 20 kHz clamp, so the envelope
    // curve equals the response drawn with the cutoff at 20 kHz.
    set ("filterEnvAmount", 48.0f);
    EXPECT_EQ (pathVertices (strip.getEnvelopeCurve()), atTop) << "5 kHz + 48 semitones is clamped to 20 kHz";
    EXPECT_NE (pathVertices (strip.getResponseCurve()), atTop);

    // -24 semitones is two octaves down: 5000 / 4 = 1250, so the envelope curve must match the
    // response curve at a 1250 Hz cutoff.
    set ("filterEnvAmount", -24.0f);
    const auto reached = pathVertices (strip.getEnvelopeCurve());
    set ("filterCutoff", 1250.0f);
    const auto at1250 = pathVertices (strip.getResponseCurve());
    ASSERT_EQ (reached.size(), at1250.size());

    for (size_t i = 0; i < reached.size(); ++i)
        EXPECT_NEAR (reached[i].y, at1250[i].y, 0.01f) << i;
}

TEST_F (FilterResponseStripTest, TheEnvelopeCurveIsHiddenWithoutEnvelopeAmount)
{
    const struct
    {
        float amount;
        bool shown;
    } cases[] = { { 0.0f, false }, { 0.005f, false }, { 0.02f, true }, { -0.02f, true }, { 48.0f, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.amount);
        set ("filterEnvAmount", c.amount);
        EXPECT_EQ (strip.isEnvelopeCurveShown(), c.shown);
    }
}

TEST_F (FilterResponseStripTest, HandlesFollowTheEnvelopeAndTheCutoff)
{
    setNormalised ("filterAttack", 0.2f);
    setNormalised ("filterDecay", 0.3f);
    setNormalised ("filterSustain", 0.5f);
    setNormalised ("filterRelease", 0.4f);

    // Total 1.9: the sustain segment takes 1 / 1.9 of the 564-pixel width.
    const auto handles = strip.envelopeHandles();
    const auto unit = 564.0f / 1.9f;
    // The attack peaks at the top, the decay ends at the sustain level 8 + 72 × 0.5 = 44, the
    // sustain ends at that height, and the release ends in the bottom-right corner.
    EXPECT_NEAR (handles[0].x, 8.0f + 0.2f * unit, 0.01f);
    EXPECT_FLOAT_EQ (handles[0].y, 8.0f);
    EXPECT_NEAR (handles[1].x, handles[0].x + 0.3f * unit, 0.01f);
    EXPECT_FLOAT_EQ (handles[1].y, 8.0f + 72.0f * 0.5f);
    EXPECT_NEAR (handles[2].x, handles[1].x + unit, 0.01f);
    EXPECT_FLOAT_EQ (handles[2].y, handles[1].y);
    EXPECT_NEAR (handles[3].x, 572.0f, 0.01f);
    EXPECT_FLOAT_EQ (handles[3].y, 80.0f);

    setNormalised ("filterCutoff", 0.5f);
    setNormalised ("filterReso", 0.25f);
    // Normalised 0.5 places the cutoff at x 290, the 632 Hz centre; resonance 0.25 sets the height
    // 80 - 0.25 × 72 = 62.
    EXPECT_NEAR (strip.cutoffHandle().x, 290.0f, 0.01f);
    EXPECT_FLOAT_EQ (strip.cutoffHandle().y, 62.0f);

    strip.setSize (12, 12);
    // A 12 × 12 strip has no plot, so each handle falls back to the origin.
    EXPECT_EQ (strip.cutoffHandle(), juce::Point<float>());
    EXPECT_EQ (strip.envelopeHandles()[2], juce::Point<float>());
}

TEST_F (FilterResponseStripTest, DraggingTheCutoffHandleMovesCutoffAndResonanceInOneGestureEach)
{
    GestureCounter cutoff (parameter ("filterCutoff")), resonance (parameter ("filterReso"));
    setNormalised ("filterCutoff", 0.5f);
    setNormalised ("filterReso", 0.25f);
    // Reset after the setup, so only the drag's own changes are counted.
    cutoff.changes = resonance.changes = 0;
    cutoff.changedOutsideGesture = resonance.changedOutsideGesture = false;

    // Three right and four up is 5 pixels from the handle, still close enough to grab it; mode 1
    // is the cutoff drag.
    press (strip.cutoffHandle() + juce::Point<float> (3.0f, -4.0f));
    EXPECT_EQ (strip.getDragMode(), 1);
    EXPECT_EQ (cutoff.changes + resonance.changes, 0) << "a press changes no value";

    struct Step
    {
        juce::Point<float> to;
        float cutoffHz, resonance;
    };

    // Cutoff follows x and resonance follows y, both clamped to the plot; y 44 is midway between 8
    // and 80, so resonance reads 0.5.
    const Step steps[] = {
        { { -50.0f, -30.0f }, 20.0f, 1.0f },    // beyond the left edge and above the top
        { { 700.0f, 200.0f }, 20000.0f, 0.0f }, // beyond the right edge and below the bottom
        { { 290.0f, 44.0f }, 632.4555f, 0.5f },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.to.toString());
        dragTo (step.to);
        EXPECT_NEAR (rawValue (processor, "filterCutoff"), step.cutoffHz, step.cutoffHz * 0.001f);
        EXPECT_NEAR (rawValue (processor, "filterReso"), step.resonance, 1.0e-6f);
    }

    release ({ 290.0f, 44.0f });
    EXPECT_EQ (strip.getDragMode(), 0);

    for (auto* counter : { &cutoff, &resonance })
    {
        EXPECT_EQ (counter->begins, 1);
        EXPECT_EQ (counter->ends, 1);
        // Three drag steps each change both parameters once, all inside one gesture per parameter.
        EXPECT_EQ (counter->changes, 3);
        EXPECT_FALSE (counter->changedOutsideGesture);
    }
}

TEST_F (FilterResponseStripTest, EachEnvelopeHandleMovesItsOwnParameterVerticallyInOneGesture)
{
    const char* const ids[] = { "filterAttack", "filterDecay", "filterSustain", "filterRelease" };
    setNormalised ("filterCutoff", 1.0f); // keep the cutoff handle out of the way, in the top right corner
    setNormalised ("filterReso", 1.0f);

    for (auto i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (ids[i]);
        setNormalised ("filterAttack", 0.1f);
        setNormalised ("filterDecay", 0.3f);
        setNormalised ("filterSustain", 0.5f);
        setNormalised ("filterRelease", 0.2f);

        std::vector<std::unique_ptr<GestureCounter>> counters;

        for (const auto* id : ids)
            counters.push_back (std::make_unique<GestureCounter> (parameter (id)));

        const auto start = parameter (ids[i]).getValue();
        const auto handle = strip.envelopeHandles()[(size_t) i];
        press (handle + juce::Point<float> (2.0f, 1.0f));
        // Handles 0 to 3 start drag modes 2 to 5, in the order of ids.
        EXPECT_EQ (strip.getDragMode(), 2 + i);

        // Drags are relative to the press, at 1/200 of the normalised range per pixel: 40 up adds
        // 0.2, and 10 down takes 0.05.
        dragTo (pressPosition + juce::Point<float> (60.0f, -40.0f)); // only the vertical movement counts
        EXPECT_NEAR (parameter (ids[i]).getValue(), start + 0.2f, 1.0e-5f);
        dragTo (pressPosition + juce::Point<float> (0.0f, 10.0f));
        EXPECT_NEAR (parameter (ids[i]).getValue(), start - 0.05f, 1.0e-5f);
        dragTo (pressPosition + juce::Point<float> (0.0f, -200.0f));
        EXPECT_FLOAT_EQ (parameter (ids[i]).getValue(), 1.0f) << "200 pixels up reach the top from anywhere";
        release (pressPosition);

        for (auto j = 0; j < 4; ++j)
        {
            const auto& counter = *counters[(size_t) j];
            EXPECT_EQ (counter.begins, j == i ? 1 : 0) << ids[j];
            EXPECT_EQ (counter.ends, j == i ? 1 : 0) << ids[j];
            EXPECT_EQ (counter.changes, j == i ? 3 : 0) << ids[j];
            EXPECT_FALSE (counter.changedOutsideGesture) << ids[j];
        }
    }
}

TEST_F (FilterResponseStripTest, OnEqualDistanceTheEarlierHandleWins)
{
    setNormalised ("filterCutoff", 1.0f);
    setNormalised ("filterReso", 1.0f);
    setNormalised ("filterDecay", 0.0f);   // the decay ends where the attack peaks...
    setNormalised ("filterSustain", 1.0f); // ...at the top
    setNormalised ("filterRelease", 0.0f);

    auto handles = strip.envelopeHandles();
    // With decay 0 the decay handle sits on the attack peak, and the tie goes to the attack, mode
    // 2.
    ASSERT_EQ (handles[0], handles[1]);
    press (handles[0]);
    EXPECT_EQ (strip.getDragMode(), 2);
    release (handles[0]);

    setNormalised ("filterSustain", 0.0f); // sustain and release end at the same point at the bottom
    handles = strip.envelopeHandles();
    ASSERT_EQ (handles[2], handles[3]);
    press (handles[2]);
    // Sustain and release share a point, and the sustain, mode 4, wins.
    EXPECT_EQ (strip.getDragMode(), 4);
    release (handles[2]);
}

TEST_F (FilterResponseStripTest, APressAwayFromEveryHandleStartsNoDrag)
{
    GestureCounter cutoff (parameter ("filterCutoff")), attack (parameter ("filterAttack"));
    setNormalised ("filterCutoff", 0.5f);
    setNormalised ("filterReso", 0.0f);
    // 40 right and 30 up is 50 pixels from the cutoff handle, too far to grab it.
    const auto away = strip.cutoffHandle() + juce::Point<float> (40.0f, -30.0f);

    press (away);
    EXPECT_EQ (strip.getDragMode(), 0);
    dragTo (away + juce::Point<float> (-100.0f, -20.0f));
    release (away);
    EXPECT_EQ (cutoff.begins + attack.begins, 0);
    EXPECT_EQ (cutoff.changes, 1) << "only the test's own setting";
}

TEST_F (FilterResponseStripTest, AStripTooSmallForAPlotIgnoresDrags)
{
    GestureCounter cutoff (parameter ("filterCutoff"));
    // 15 × 15 leaves no plot, since 15 - 16 is below zero, so no drag can start.
    strip.setSize (15, 15);
    press ({ 7.0f, 7.0f });
    EXPECT_EQ (strip.getDragMode(), 0);
    dragTo ({ 0.0f, 0.0f });
    release ({ 0.0f, 0.0f });
    EXPECT_EQ (cutoff.begins + cutoff.changes, 0);
}

TEST_F (FilterResponseStripTest, RefreshRebuildsOnlyForShapingChangesAndRepaintsOnlyWhenSomethingMoved)
{
    // Counts repaints from here on, so the fixture's own first tick is not included.
    auto& repaints = RepaintCounter::attachTo (strip);
    strip.timerCallback();
    EXPECT_EQ (repaints.getCount(), 0) << "nothing moved";

    const auto curve = strip.getResponseCurve();
    setNormalised ("filterSustain", 0.2f);
    EXPECT_EQ (repaints.getCount(), 1) << "a handle moved";
    EXPECT_EQ (strip.getResponseCurve(), curve) << "envelope changes keep the curves";

    parameter ("filterReso").setValueNotifyingHost (parameter ("filterReso").getValue() + 0.000005f);
    strip.timerCallback();
    EXPECT_EQ (repaints.getCount(), 1) << "changes below 0.00001 are ignored";

    setNormalised ("filterReso", 0.6f);
    EXPECT_EQ (repaints.getCount(), 2);
    EXPECT_NE (strip.getResponseCurve(), curve);

    // A resize clears the curves; the next tick rebuilds them to the new width, so the last point
    // sits at 400 - 8 = 392.
    strip.setSize (400, 90);
    EXPECT_TRUE (strip.getResponseCurve().isEmpty()) << "a resize clears the curves";
    repaints.reset();
    strip.timerCallback();
    EXPECT_EQ (repaints.getCount(), 1);
    EXPECT_EQ (pathVertices (strip.getResponseCurve()).back().x, 392.0f);

    strip.setSize (10, 10);
    repaints.reset();
    strip.timerCallback();
    // Two ticks, and neither repaints, since there is no plot to build into.
    strip.timerCallback();
    EXPECT_EQ (repaints.getCount(), 0) << "an empty plot has nothing to rebuild";
}

TEST_F (FilterResponseStripTest, ChangesFromAnotherThreadOnlyFlagAndAreRefreshedOnTheMessageThread)
{
    const auto curve = strip.getResponseCurve();
    // A change set on another thread is only queued; the curve stays until deliverPendingChanges
    // runs it on this thread.
    std::thread automation ([this] { parameter ("filterModel").setValueNotifyingHost (1.0f); });
    automation.join();
    EXPECT_EQ (strip.getResponseCurve(), curve) << "nothing touched from the other thread";

    ParameterWatch::deliverPendingChanges();
    // Normalised 1.0 selects the last filter model, which draws differently from the default.
    EXPECT_NE (strip.getResponseCurve(), curve) << "the phase model now";
}

TEST (FilterResponseStripLifetime, ChangesArrivingAroundTheStripsEndAreDropped)
{
    VantlesAudioProcessor processor;
    auto& cutoff = *processor.apvts.getParameter ("filterCutoff");
    // A second watcher on the cutoff that counts its deliveries, used to tell its queued changes
    // from the strip's.
    OtherControl other (cutoff);

    {
        FilterResponseStrip doomed (processor.apvts);
        // Set while the strip exists, so the change is queued for both; the strip's entry must go
        // when the strip is destroyed.
        setOnOtherThread (cutoff, 300.0f);
    }

    // Checked before delivering: a watch that outlived the strip would call into it.
    ASSERT_EQ (ParameterWatch::getNumPendingChanges(), 1) << "only the other control's: the strip's went with it";
    ParameterWatch::deliverPendingChanges();
    setOnOtherThread (cutoff, 3000.0f);
    ASSERT_EQ (ParameterWatch::getNumPendingChanges(), 1) << "a change after the strip went";
    ParameterWatch::deliverPendingChanges();
    // One delivery for each of the two changes made on the other thread.
    EXPECT_EQ (other.deliveries, 2);
}

TEST_F (FilterResponseStripTest, DestroyingTheStripMidDragEndsItsGestures)
{
    GestureCounter cutoff (parameter ("filterCutoff"));
    {
        // A strip apart from the fixture's, destroyed while its cutoff drag is still open.
        FilterResponseStrip other (processor.apvts);
        other.timerCallback();
        const auto at = other.cutoffHandle();
        other.mouseDown (mouseAt (other, at));
        ASSERT_EQ (other.getDragMode(), 1);
    }
    // Destruction closes the open gesture, so begin and end pair up.
    EXPECT_EQ (cutoff.begins, 1);
    EXPECT_EQ (cutoff.ends, 1);
}

TEST_F (FilterResponseStripTest, PaintsTheHandleAndFrameColoursTheLookNames)
{
    setNormalised ("filterCutoff", 0.5f);
    setNormalised ("filterReso", 0.5f);
    juce::Image image (juce::Image::ARGB, strip.getWidth(), strip.getHeight(), true);
    {
        juce::Graphics g (image);
        // Paints the whole strip into the image, so pixels can be checked against palette colours
        // within a tolerance of 16.
        strip.paintEntireComponent (g, true);
    }

    const auto handle = strip.cutoffHandle().roundToInt();
    EXPECT_TRUE (near (image.getPixelAt (handle.x, handle.y), vantles::ui::palette::signal, 16));
    // Six pixels right of the handle's centre is its ring.
    EXPECT_TRUE (near (image.getPixelAt (handle.x + 6, handle.y), vantles::ui::palette::card, 16))
        << "the ring around the handle";
    // (300, 90) lies in the 20-pixel band below the plot.
    EXPECT_TRUE (near (image.getPixelAt (300, 90), vantles::ui::palette::well, 16)) << "the label band";
}

TEST (FilterResponseStripMissingParameters, SkipsWhatTheStateDoesNotHold)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // A state holding only the resonance and the filter decay, so the cutoff and the other
    // envelope parameters are missing.
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "filterReso", 1 }, "resonance",
                                                             juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "filterDecay", 1 }, "filter decay",
                                                             juce::NormalisableRange<float> (0.0f, 1.0f), 0.2f));
    PartialProcessor processor (std::move (layout));
    FilterResponseStrip strip (processor.state);
    auto& repaints = RepaintCounter::attachTo (strip);

    strip.timerCallback();
    EXPECT_TRUE (strip.getResponseCurve().isEmpty()) << "no cutoff, no curve";
    EXPECT_FALSE (strip.isEnvelopeCurveShown());
    EXPECT_EQ (strip.cutoffHandle(), juce::Point<float>());
    repaints.reset();
    strip.timerCallback();
    EXPECT_EQ (repaints.getCount(), 0) << "a curve that cannot be built is not retried with a repaint";

    // Missing envelope parameters take their fallback shares: attack 0.1, sustain 0.6, release 0.3.
    const auto handles = strip.envelopeHandles();
    // The decay's 0.2 from the state plus the fallbacks and the sustain's unit share: 0.1 + 0.2 +
    // 1 + 0.3 = 1.6 units over 564 pixels.
    const auto unit = 564.0f / 1.6f;
    EXPECT_NEAR (handles[0].x, 8.0f + 0.1f * unit, 0.01f);
    EXPECT_NEAR (handles[1].y, 8.0f + 72.0f * 0.4f, 0.01f);

    // The decay handle still edits its parameter; a press where the cutoff handle would be edits nothing.
    GestureCounter decay (*processor.state.getParameter ("filterDecay"));
    strip.mouseDown (mouseAt (strip, handles[1]));
    EXPECT_EQ (strip.getDragMode(), 3);
    // Twenty pixels up adds 0.1 at 200 pixels per full range, so the decay goes from 0.2 to 0.3.
    strip.mouseDrag (mouseAt (strip, handles[1] - juce::Point<float> (0.0f, 20.0f), juce::ModifierKeys::leftButtonModifier, 1, handles[1]));
    strip.mouseUp (mouseAt (strip, handles[1], juce::ModifierKeys::leftButtonModifier, 1, handles[1]));
    EXPECT_NEAR (processor.state.getParameter ("filterDecay")->getValue(), 0.3f, 1.0e-6f);
    EXPECT_EQ (decay.begins, 1);

    strip.mouseDown (mouseAt (strip, handles[0]));
    EXPECT_EQ (strip.getDragMode(), 2) << "the attack handle, with nothing behind it";
    // A drag on the attack handle, which has no parameter behind it, must complete without editing
    // anything.
    strip.mouseDrag (mouseAt (strip, { 100.0f, 0.0f }, juce::ModifierKeys::leftButtonModifier, 1, handles[0]));
    strip.mouseUp (mouseAt (strip, { 100.0f, 0.0f }, juce::ModifierKeys::leftButtonModifier, 1, handles[0]));

    juce::Image image (juce::Image::ARGB, strip.getWidth(), strip.getHeight(), true);
    juce::Graphics g (image);
    // Painting with parameters missing must also complete.
    strip.paintEntireComponent (g, true);
}
