/*
 * Tests AdsrRow against a real processor's osc1Dcw envelope parameters: the knob layout at each
 * size, the envelope line drawn from the normalised values and the heights where there is none,
 * which area a poll repaints and when, how the knobs edit and follow their parameters, absent
 * parameters, and the painted colours. The tests call timerCallback by hand and then read
 * envelopePath or a snapshot.
 */
#include "ui/widgets/AdsrRow.h"
#include "PartialProcessor.h"
#include "WidgetTestHelpers.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vantles::test;
using vantles::ui::ParameterWatch;
using vantles::ui::widgets::AdsrRow;
namespace palette = vantles::ui::palette;

namespace
{
// Compares the vertices in order to within 0.001 pixel; a count mismatch ends the test before the
// loop could index past either vector.
void expectVertices (const juce::Path& path, std::vector<juce::Point<float>> expected)
{
    const auto points = pathVertices (path);
    ASSERT_EQ (points.size(), expected.size());

    for (size_t i = 0; i < points.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_NEAR (points[i].x, expected[i].x, 1.0e-3f);
        EXPECT_NEAR (points[i].y, expected[i].y, 1.0e-3f);
    }
}

class AdsrRowTest : public ::testing::Test
{
protected:
    juce::RangedAudioParameter& param (const char* id) { return parameter (processor, id); }

    // The row picks these values up only on its next timerCallback, which each caller makes.
    void setNormalised (float attack, float decay, float sustain, float release)
    {
        param ("osc1DcwAttack").setValueNotifyingHost (attack);
        param ("osc1DcwDecay").setValueNotifyingHost (decay);
        param ("osc1DcwSustain").setValueNotifyingHost (sustain);
        param ("osc1DcwRelease").setValueNotifyingHost (release);
    }

    VantlesAudioProcessor processor;
    // Declared after processor, so it is built after it, since it takes pointers to the
    // processor's parameters.
    AdsrRow row { &param ("osc1DcwAttack"), &param ("osc1DcwDecay"), &param ("osc1DcwSustain"),
                  &param ("osc1DcwRelease") };
};
} // namespace

TEST_F (AdsrRowTest, KnobsShowOnlyFromFiftyTwoPixelsAndShareTheWidth)
{
    EXPECT_EQ (row.getWidth(), 280);
    EXPECT_EQ (row.getHeight(), 141);
    EXPECT_EQ (row.getTimerInterval(), 50);

    struct Case
    {
        int width, height;
        bool shown;
        int y, knobHeight, knobWidth;
    };

    // Knob width is (width − 16) / 4, starting 8 pixels in: 264 / 4 = 66 at 280 and 4 / 4 = 1 at
    // 20. Under 52 pixels the knobs hide, and up to 124 they fill the height. From 125 they are 85
    // tall and end 8 above the bottom (32 + 85 = 125 − 8). From 141 their top stays at 48 and they
    // grow (48 + 244 = 300 − 8).
    const Case cases[] = {
        { 280, 28, false, 0, 0, 0 },     { 280, 51, false, 0, 0, 0 },    { 280, 52, true, 0, 52, 66 },
        { 280, 124, true, 0, 124, 66 },  { 280, 125, true, 32, 85, 66 }, { 280, 141, true, 48, 85, 66 },
        { 280, 300, true, 48, 244, 66 }, { 20, 141, true, 48, 85, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        row.setSize (c.width, c.height);

        for (auto i = 0; i < 4; ++i)
        {
            auto& knob = row.getKnob (i);
            EXPECT_EQ (knob.isVisible(), c.shown);
            const auto expected = c.shown ? juce::Rectangle<int> (8 + i * c.knobWidth, c.y, c.knobWidth, c.knobHeight)
                                          : juce::Rectangle<int>();
            EXPECT_EQ (knob.getBounds(), expected);
        }
    }
}

TEST_F (AdsrRowTest, TheCompactLineFollowsTheNormalisedPositions)
{
    row.setSize (280, 28);

    // Before the first poll the row draws its stand-in shape 0.1, 0.1, 0.7, 0.2.
    const auto standIn = 268.0f / 1.4f;
    expectVertices (row.envelopePath(), { { 6.0f, 24.0f },
                                          { 6.0f + 0.1f * standIn, 4.0f },
                                          { 6.0f + 0.2f * standIn, 10.0f },
                                          { 6.0f + 1.2f * standIn, 10.0f },
                                          { 6.0f + 1.4f * standIn, 24.0f } });

    setNormalised (0.25f, 0.5f, 0.5f, 0.25f);
    row.timerCallback();
    // The unit is 268 / 2 = 134: the peak is at 6 + 0.25 × 134 = 39.5, the decay ends at 6 + 0.75
    // × 134 = 106.5, the release starts at 240.5, and sustain sits at 24 − 0.5 × 20 = 14.
    expectVertices (row.envelopePath(),
                    { { 6.0f, 24.0f }, { 39.5f, 4.0f }, { 106.5f, 14.0f }, { 240.5f, 14.0f }, { 274.0f, 24.0f } });

    // The shortest times and full sustain: straight up at the left, flat along the top, straight down at the right.
    setNormalised (0.0f, 0.0f, 1.0f, 0.0f);
    row.timerCallback();
    expectVertices (row.envelopePath(),
                    { { 6.0f, 24.0f }, { 6.0f, 4.0f }, { 6.0f, 4.0f }, { 274.0f, 4.0f }, { 274.0f, 24.0f } });
}

TEST_F (AdsrRowTest, TheTallRowDrawsTheLineAboveTheKnobsAndNothingInBetween)
{
    setNormalised (0.25f, 0.5f, 0.5f, 0.25f);
    row.timerCallback();

    row.setSize (280, 141);
    // In the tall row the line spans x 8 to 272 and y 40 up to 8, its bottom 8 above the knobs at
    // 48; the unit 264 / 2 = 132 gives 41, 107 and 239, and sustain sits at 40 − 16 = 24.
    expectVertices (row.envelopePath(),
                    { { 8.0f, 40.0f }, { 41.0f, 8.0f }, { 107.0f, 24.0f }, { 239.0f, 24.0f }, { 272.0f, 40.0f } });

    row.setSize (280, 125); // the band shrinks to 16 pixels
    // With the knobs now at 32, the line's bottom rises to 24, still 8 above them.
    EXPECT_NEAR (pathVertices (row.envelopePath()).front().y, 24.0f, 1.0e-4f);

    for (const auto height : { 52, 80, 124 })
    {
        SCOPED_TRACE (height);
        row.setSize (280, height);
        EXPECT_TRUE (row.envelopePath().isEmpty());
    }

    row.setSize (0, 28);
    EXPECT_EQ (pathVertices (row.envelopePath()).back().x, 6.0f) << "no width: the line collapses to its start";
}

TEST_F (AdsrRowTest, PollingRepaintsOnlyTheCurveBandAndOnlyWhenAValueMoved)
{
    auto& repaints = RepaintCounter::attachTo (row);

    // Moves a value and lets the knobs follow first: they repaint themselves; the count is the poll's alone.
    const auto move = [&] (const char* id, float normalised)
    {
        param (id).setValueNotifyingHost (normalised);
        ParameterWatch::deliverPendingChanges();
        repaints.reset();
        row.timerCallback();
    };

    row.timerCallback();
    EXPECT_EQ (repaints.getCount(), 1) << "the first poll always repaints";
    EXPECT_FALSE (repaints.wasWhole());
    // The band is the top 40 rows above the knobs, not the whole row.
    EXPECT_EQ (repaints.getArea(), juce::Rectangle<int> (0, 0, 280, 40));

    repaints.reset();
    row.timerCallback();
    EXPECT_EQ (repaints.getCount(), 0) << "nothing moved";

    move ("osc1DcwSustain", param ("osc1DcwSustain").getValue() + 0.000005f);
    EXPECT_EQ (repaints.getCount(), 0) << "a move of 0.00001 or less does not count";

    move ("osc1DcwRelease", 0.9f);
    EXPECT_EQ (repaints.getCount(), 1);
    EXPECT_EQ (repaints.getArea(), juce::Rectangle<int> (0, 0, 280, 40));

    struct Case
    {
        int height;
        juce::Rectangle<int> band;
    };

    // The compact line reaches 4 pixels above the bottom, so there the whole height is repainted.
    const Case cases[] = { { 28, { 0, 0, 280, 28 } }, { 46, { 0, 0, 280, 46 } }, { 80, { 0, 0, 280, 40 } } };

    // At 80, where no line is drawn, a move still repaints the top 40 rows.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.height);
        row.setSize (280, c.height);
        // Alternating between 0.2 and 0.8 moves the attack well past 0.00001 in every case,
        // whatever value the last case left.
        move ("osc1DcwAttack", param ("osc1DcwAttack").getValue() > 0.5f ? 0.2f : 0.8f);
        EXPECT_EQ (repaints.getCount(), 1);
        EXPECT_FALSE (repaints.wasWhole());
        EXPECT_EQ (repaints.getArea(), c.band);
    }

    row.setSize (0, 28);
    move ("osc1DcwAttack", 0.5f);
    EXPECT_EQ (repaints.getCount(), 0) << "nothing to repaint without width";
}

TEST_F (AdsrRowTest, EachKnobEditsItsParameterInOneGestureAndFollowsIt)
{
    const char* const ids[] = { "osc1DcwAttack", "osc1DcwDecay", "osc1DcwSustain", "osc1DcwRelease" };

    for (auto i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (ids[i]);
        auto& knob = row.getKnob (i);
        EXPECT_DOUBLE_EQ (knob.getValue(), plain (processor, ids[i]));

        // Starting from 0, a drag of 125 of the 250 pixels that span the range gives 0.5.
        param (ids[i]).setValueNotifyingHost (0.0f);
        ParameterWatch::deliverPendingChanges();
        GestureCount count (param (ids[i]));
        const juce::Point<float> start (26.0f, 26.0f);
        const auto end = start + juce::Point<float> (0.0f, -125.0f);
        knob.mouseDown (mouseAt (knob, start));
        knob.mouseDrag (mouseAt (knob, end, juce::ModifierKeys::leftButtonModifier, 1, start));
        knob.mouseUp (mouseAt (knob, end, {}, 1, start));

        EXPECT_NEAR (param (ids[i]).getValue(), 0.5f, 1.0e-3f) << "250 pixels span the whole range";
        EXPECT_TRUE (count.isOneGesture());

        setPlain (processor, ids[i], i == 2 ? 0.75f : 0.01f);
        ParameterWatch::deliverPendingChanges();
        EXPECT_NEAR (knob.getValue(), i == 2 ? 0.75 : 0.01, 1.0e-4);
    }
}

TEST (AdsrRowMissingParameters, AbsentParametersPollAsZeroAndTheirKnobsEditNothing)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (
        std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "sustain", 1 }, "sustain", 0.0f, 1.0f, 0.5f));
    PartialProcessor processor (std::move (layout));
    AdsrRow row (nullptr, nullptr, processor.state.getParameter ("sustain"), nullptr);
    row.setSize (280, 28);
    row.timerCallback();

    // Absent times poll as 0, so the unit is all 268 pixels: the line goes straight up at x 6,
    // straight down to the 0.5 default sustain at y 14, across to 274, then straight down.
    expectVertices (row.envelopePath(),
                    { { 6.0f, 24.0f }, { 6.0f, 4.0f }, { 6.0f, 14.0f }, { 274.0f, 14.0f }, { 274.0f, 24.0f } });

    // A knob without a parameter turns freely and writes nothing.
    row.getKnob (0).setValue (3.0, juce::sendNotificationSync);
    // Sustain keeps its 0.5 default, so the knob without a parameter wrote to nothing else.
    EXPECT_FLOAT_EQ (processor.state.getParameter ("sustain")->getValue(), 0.5f);
}

TEST_F (AdsrRowTest, PaintsTheCardAndTheLineInTheSignalColour)
{
    // Sustain 0.975 puts its segment on the middle of pixel row 4.
    setNormalised (0.0f, 0.0f, 0.975f, 0.0f);
    // At this size 24 − 0.975 × 20 = 4.5.
    row.setSize (280, 28);
    row.timerCallback();
    const auto image = snapshot (row);

    EXPECT_TRUE (near (image.getPixelAt (140, 4), palette::signal)) << "the sustain runs along the top";
    EXPECT_TRUE (near (image.getPixelAt (140, 16), palette::card));
    EXPECT_TRUE (near (image.getPixelAt (140, 0), palette::card));
}
