/*
 * Checks the drive thumbnail against the engine's drive shapes, the geometry of its drawn path,
 * its painting, and its mouse and text input on the "drive" parameter. transferCurve is compared
 * with DriveStage::shape so the picture follows the engine. curvePath() is sampled to pin the
 * 96-point path to the well. Drags, double-clicks and typed values must each move "drive" within
 * one host gesture. ParameterWatch::deliverPendingChanges() is called to show that changes raised
 * on another thread repaint only once delivered, and partial layouts cover a missing "drive" or
 * "driveMode".
 */
#include "ui/widgets/DriveThumbnail.h"
#include "PartialProcessor.h"
#include "WidgetTestHelpers.h"
#include "engine/DriveStage.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

using namespace vantles::test;
using vantles::ui::ParameterWatch;
using vantles::ui::widgets::DriveThumbnail;
namespace palette = vantles::ui::palette;

namespace
{
// Converts decibels to a linear gain, 10^(dB/20): 0 dB gives 1, 6 dB about 1.995 and 24 dB about
// 15.85.
float gainOf (float decibels)
{
    return std::pow (10.0f, decibels / 20.0f);
}

// Members are built in declaration order, so the processor exists before the thumbnail takes its
// apvts.
class DriveThumbnailTest : public ::testing::Test
{
protected:
    juce::RangedAudioParameter& drive() { return parameter (processor, "drive"); }

    // Every gesture helper works at x = 80, the horizontal middle of the 160-pixel thumbnail, so
    // only y matters.
    void press (float y) { thumbnail.mouseDown (mouseAt (thumbnail, { 80.0f, y })); }
    // The drag events carry (80, 20) as their mouse-down position, matching press (20.0f), so drag
    // distances are measured from y = 20.
    void dragTo (float y)
    {
        thumbnail.mouseDrag (mouseAt (thumbnail, { 80.0f, y }, juce::ModifierKeys::leftButtonModifier, 1,
                                      juce::Point<float> (80.0f, 20.0f)));
    }
    void release (float y)
    {
        thumbnail.mouseUp (mouseAt (thumbnail, { 80.0f, y }, {}, 1, juce::Point<float> (80.0f, 20.0f)));
    }

    // Double-clicks at (80, 18), the centre of the 160 × 36 thumbnail, and returns the inline
    // editor that opened, or nullptr.
    juce::TextEditor* openField()
    {
        thumbnail.mouseDoubleClick (mouseAt (thumbnail, { 80.0f, 18.0f }, {}, 2));
        return thumbnail.getInlineEditor();
    }

    VantlesAudioProcessor processor;
    DriveThumbnail thumbnail { processor.apvts };
};
} // namespace

// Covers 0, 6, 12 and 24 dB over inputs from −1 to 1. Mode 0 is the engine curve divided by its
// value at 1, modes 1 and 2 match the engine exactly, and modes 3 and −1 fall back to the
// identity.
TEST (DriveThumbnailCurve, EachModeIsTheEngineShapeAtASteadyInput)
{
    for (const auto decibels : { 0.0f, 6.0f, 12.0f, 24.0f })
    {
        const auto g = gainOf (decibels);
        vantles::engine::DriveStage stage;
        stage.gain = g;

        for (const auto x : { -1.0f, -0.5f, -0.1f, 0.0f, 0.3f, 0.77f, 1.0f })
        {
            SCOPED_TRACE (juce::String (decibels) + " dB, x = " + juce::String (x));
            // The stage's last input is set to x before each shape call, so the engine sees the
            // same steady input the thumbnail assumes.
            stage.lastInput = x;

            // "soft" is the engine's curve scaled so that it reaches 1 at x = 1.
            EXPECT_NEAR (DriveThumbnail::transferCurve (0, x, g) * stage.shape (0, 1.0f), stage.shape (0, x), 1.0e-6f);
            // At 0 dB the normalised soft curve is the diagonal itself. Above that it is tanh(g x)
            // / tanh(g); at 24 dB and x = 0.3 that is tanh(4.75) / tanh(15.85), already close to
            // 1.
            EXPECT_NEAR (DriveThumbnail::transferCurve (0, x, g),
                         decibels == 0.0f ? x : std::tanh (g * x) / std::tanh (g), 1.0e-5f);
            EXPECT_EQ (DriveThumbnail::transferCurve (1, x, g), stage.shape (1, x));
            EXPECT_EQ (DriveThumbnail::transferCurve (2, x, g), stage.shape (2, x));
            // At 0 dB g = 1, so fold reduces to 0.7 sin x; at 24 dB the frequency factor is (15.85
            // − 1)·6 + 1, about 90.
            EXPECT_NEAR (DriveThumbnail::transferCurve (2, x, g), 0.7f * std::sin (((g - 1.0f) * 6.0f + 1.0f) * x),
                         1.0e-4f);
            EXPECT_EQ (DriveThumbnail::transferCurve (3, x, g), x);
            EXPECT_EQ (DriveThumbnail::transferCurve (-1, x, g), x);
        }
    }

    // Exact equality at the ends: even at 24 dB the normalisation must land on −1 and 1 with no
    // rounding drift.
    EXPECT_EQ (DriveThumbnail::transferCurve (0, -1.0f, gainOf (24.0f)), -1.0f);
    EXPECT_EQ (DriveThumbnail::transferCurve (0, 1.0f, gainOf (24.0f)), 1.0f);
}

// At 160 × 36 the path has 96 points from x = 4 to x = 156, each at y = 18 − 12.6 f, where 12.6 is
// 90 % of 14. So f = 1 draws at 5.4 and f = −1 at 30.6.
TEST_F (DriveThumbnailTest, TheCurveSpansTheWellAtNinetyPercentOfItsHeight)
{
    EXPECT_EQ (thumbnail.getWidth(), 160);
    EXPECT_EQ (thumbnail.getHeight(), 36);
    EXPECT_EQ (thumbnail.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::UpDownResizeCursor));

    struct Case
    {
        const char* what;
        int mode;
        float decibels;
        float first, last; // shape values at x = -1 and x = 1
    };

    // Fold at 0 dB ends at ±0.7 sin 1, about ±0.589, so it stops short of the well's edges.
    const auto fold = 0.7f * std::sin (1.0f);
    const Case cases[] = {
        { "soft at 0 dB is the diagonal", 0, 0.0f, -1.0f, 1.0f },
        { "soft at 24 dB still reaches the ends", 0, 24.0f, -1.0f, 1.0f },
        { "fold at 0 dB is 0.7 sin x", 2, 0.0f, -fold, fold },
        { "diode at 12 dB", 1, 12.0f, DriveThumbnail::transferCurve (1, -1.0f, gainOf (12.0f)),
          DriveThumbnail::transferCurve (1, 1.0f, gainOf (12.0f)) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        setPlain (processor, "driveMode", (float) c.mode);
        setPlain (processor, "drive", c.decibels);
        const auto points = pathVertices (thumbnail.curvePath());

        ASSERT_EQ (points.size(), 96u);
        EXPECT_FLOAT_EQ (points.front().x, 4.0f);
        EXPECT_FLOAT_EQ (points.back().x, 156.0f);
        EXPECT_NEAR (points.front().y, 18.0f - 12.6f * c.first, 1.0e-4f);
        EXPECT_NEAR (points.back().y, 18.0f - 12.6f * c.last, 1.0e-4f);

        for (size_t i = 0; i < points.size(); ++i)
        {
            // Point i samples the input 2t − 1 with t = i / 95: i = 0 gives −1, i = 95 gives 1 and
            // i = 24 gives about −0.495.
            const auto t = (float) i / 95.0f;
            const auto expected = DriveThumbnail::transferCurve (c.mode, 2.0f * t - 1.0f, gainOf (c.decibels));
            ASSERT_NEAR (points[i].y, 18.0f - 12.6f * expected, 1.0e-3f) << i;
        }
    }

    // At 24 dB "soft" is nearly a step: a quarter of the way in it already sits within 1 % of the bottom.
    setPlain (processor, "driveMode", 0.0f);
    setPlain (processor, "drive", 24.0f);
    // At gain 15.85, point 24 feeds tanh an argument of about −7.8, which is −1 to far better than
    // 1 %. That puts y at 30.6, and 0.13 is about 1 % of 12.6.
    EXPECT_NEAR (pathVertices (thumbnail.curvePath())[24].y, 30.6f, 0.13f);

    // An axis of only 8 pixels leaves no curve: the path is empty, yet painting must still succeed
    // with the frame alone.
    for (const auto& size : { juce::Point<int> (8, 36), juce::Point<int> (160, 8) })
    {
        thumbnail.setSize (size.x, size.y);
        EXPECT_TRUE (thumbnail.curvePath().isEmpty());
        snapshot (thumbnail); // paints the frame alone
    }

    thumbnail.setSize (0, 0);
    EXPECT_TRUE (thumbnail.curvePath().isEmpty());
}

// At 24 dB the curve is nearly a step. At x = 20 it runs along the bottom near y = 30.6, so y = 20
// there shows bare well; at x = 140 it runs near the top at 5.4.
TEST_F (DriveThumbnailTest, PaintsTheWellTheFrameAndTheCurve)
{
    setPlain (processor, "drive", 24.0f);
    const auto image = snapshot (thumbnail);

    EXPECT_TRUE (near (image.getPixelAt (80, 0), palette::textMuted)) << "frame";
    EXPECT_TRUE (near (image.getPixelAt (20, 20), palette::well));
    EXPECT_TRUE (near (image.getPixelAt (20, 30), palette::signal)) << "the low flat part of the curve";
    // The wider tolerance of 40 allows for edge smoothing where the top of the curve crosses a
    // pixel.
    EXPECT_TRUE (near (image.getPixelAt (140, 5), palette::signal, 40)) << "the high flat part";
}

// 200 pixels span the whole range. So 50 pixels up from y = 20 add 0.25, and 100 up give 0.5,
// which is 12 dB; 420 pixels up and 280 down overshoot and clamp to 1 and 0.
TEST_F (DriveThumbnailTest, AVerticalDragEditsTheDriveInOneGesture)
{
    GestureCount count (drive());
    press (20.0f);
    dragTo (-30.0f);
    EXPECT_NEAR (drive().getValue(), 0.25f, 1.0e-6f) << "50 pixels up are a quarter of the range";
    dragTo (-80.0f);
    EXPECT_NEAR (plain (processor, "drive"), 12.0f, 1.0e-4f);
    dragTo (-400.0f);
    EXPECT_EQ (drive().getValue(), 1.0f);
    dragTo (300.0f);
    EXPECT_EQ (drive().getValue(), 0.0f);
    release (300.0f);

    // Four drag steps give four value changes, all between one begin and one end of the gesture.
    EXPECT_EQ (count.changes, 4);
    EXPECT_TRUE (count.isOneGesture());

    // A drag starts from where the drive stands.
    setPlain (processor, "drive", 6.0f);
    // From 6 dB, which is 0.25 of the range, 20 pixels up add 0.1 and give 0.35.
    press (20.0f);
    dragTo (0.0f);
    release (0.0f);
    EXPECT_NEAR (drive().getValue(), 0.35f, 1.0e-6f);

    // A thumbnail that goes away mid-drag ends its gesture.
    GestureCount unfinished (drive());
    {
        // This thumbnail begins a gesture on mouseDown and is destroyed before any mouseUp, so its
        // destruction must end the gesture.
        DriveThumbnail other (processor.apvts);
        other.mouseDown (mouseAt (other, { 10.0f, 10.0f }));
    }
    EXPECT_TRUE (unfinished.isOneGesture());
}

TEST_F (DriveThumbnailTest, TheFieldOpensWithTheDecibelsAndTakesTypedValuesClamped)
{
    setPlain (processor, "drive", 7.5f);
    auto* field = openField();
    ASSERT_NE (field, nullptr);
    EXPECT_EQ (field->getText(), "7.5");
    EXPECT_EQ (field->getHighlightedText(), "7.5");
    EXPECT_EQ (field->getBounds(), juce::Rectangle<int> (4, 6, 152, 24));
    EXPECT_EQ (field->findColour (juce::TextEditor::backgroundColourId), palette::hairline);
    EXPECT_EQ (field->findColour (juce::TextEditor::textColourId), palette::textBright);
    EXPECT_EQ (field->findColour (juce::TextEditor::outlineColourId), palette::accent);

    struct Case
    {
        const char* typed;
        float decibels;
    };

    // Parsed values clamp to 0..24 dB and ignore a trailing unit and leading spaces. "30", "inf"
    // and the overflowing "1e999" become 24; "-5", letters, empty input and "nan" become 0.
    const Case cases[] = {
        { "12", 12.0f }, { "6.5 dB", 6.5f }, { "  3", 3.0f }, { "30", 24.0f },  { "-5", 0.0f },
        { "abc", 0.0f }, { "", 0.0f },       { "nan", 0.0f }, { "inf", 24.0f }, { "1e999", 24.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // Each case starts from 18 dB, so a result of 0 or 24 is a real change and not a leftover.
        setPlain (processor, "drive", 18.0f);
        field = openField();
        ASSERT_NE (field, nullptr);
        GestureCount count (drive());
        field->setText (c.typed, false);
        pressKey (*field, juce::KeyPress::returnKey);

        EXPECT_NEAR (plain (processor, "drive"), c.decibels, 1.0e-4f);
        EXPECT_TRUE (std::isfinite (drive().getValue()));
        EXPECT_TRUE (count.isOneGesture());
        EXPECT_EQ (thumbnail.getInlineEditor(), nullptr);
        EXPECT_EQ (thumbnail.getNumChildComponents(), 0);
    }
}

TEST_F (DriveThumbnailTest, EscapeKeepsTheDriveAndLosingTheFocusCommits)
{
    setPlain (processor, "drive", 3.0f);
    GestureCount count (drive());

    auto* field = openField();
    field->setText ("20", false);
    pressKey (*field, juce::KeyPress::escapeKey);
    EXPECT_EQ (thumbnail.getInlineEditor(), nullptr);
    EXPECT_EQ (count.begins + count.changes, 0);

    // A second double-click replaces an open field rather than adding one.
    openField();
    field = openField();
    EXPECT_EQ (thumbnail.getNumChildComponents(), 1);

    field->setText ("9", false);
    // onFocusLost is called directly, as when the focus moves away, and must commit like Return
    // does.
    field->onFocusLost();
    EXPECT_NEAR (plain (processor, "drive"), 9.0f, 1.0e-4f);
    EXPECT_TRUE (count.isOneGesture());
    EXPECT_EQ (thumbnail.getInlineEditor(), nullptr);
}

// A parameter change only raises a flag; the repaint waits for deliverPendingChanges() and happens
// only for "drive" and "driveMode".
TEST_F (DriveThumbnailTest, RepaintsOnlyAfterADeliveredChangeOfDriveOrMode)
{
    auto& repaints = RepaintCounter::attachTo (thumbnail);

    ParameterWatch::deliverPendingChanges();
    EXPECT_EQ (repaints.getCount(), 0) << "nothing changed";

    parameter (processor, "velToDrive").setValueNotifyingHost (0.7f);
    ParameterWatch::deliverPendingChanges();
    EXPECT_EQ (repaints.getCount(), 0) << "not part of the picture";

    for (const auto& [id, value] : { std::pair<const char*, float> { "drive", 0.6f }, { "driveMode", 1.0f } })
    {
        SCOPED_TRACE (id);
        repaints.reset();
        // The change is made on another thread and joined before the check, so the flag is set but
        // nothing has been delivered yet.
        std::thread automation ([&] { parameter (processor, id).setValueNotifyingHost (value); });
        automation.join();
        EXPECT_EQ (repaints.getCount(), 0) << "the other thread only raised a flag";

        ParameterWatch::deliverPendingChanges();
        EXPECT_EQ (repaints.getCount(), 1);
        EXPECT_TRUE (repaints.wasWhole());
    }

    // A change that arrives after the thumbnail is gone finds nothing to repaint.
    {
        // This thumbnail is destroyed after its change was raised but before delivery, so the
        // later deliverPendingChanges() must not reach it.
        DriveThumbnail gone (processor.apvts);
        std::thread automation ([&] { drive().setValueNotifyingHost (0.1f); });
        automation.join();
    }
    ParameterWatch::deliverPendingChanges();
}

// Only "driveMode" exists here, defaulting to index 2, "fold". The curve is drawn at unity gain
// and every mouse input is ignored.
TEST (DriveThumbnailMissingParameters, WithoutDriveItDrawsZeroDecibelsAndTakesNoInput)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "driveMode", 1 }, "drive mode",
                                                              juce::StringArray { "soft", "diode", "fold" }, 2));
    PartialProcessor processor (std::move (layout));
    DriveThumbnail thumbnail (processor.state);

    const auto points = pathVertices (thumbnail.curvePath());
    ASSERT_EQ (points.size(), 96u);
    // At gain 1 fold ends at 0.7 sin 1, so the last point lies at 18 − 12.6·0.589, about 10.58.
    EXPECT_NEAR (points.back().y, 18.0f - 12.6f * 0.7f * std::sin (1.0f), 1.0e-3f) << "fold at 0 dB";

    GestureCount count (*processor.state.getParameter ("driveMode"));
    thumbnail.mouseDown (mouseAt (thumbnail, { 80.0f, 20.0f }));
    thumbnail.mouseDrag (mouseAt (thumbnail, { 80.0f, 0.0f }, juce::ModifierKeys::leftButtonModifier, 1,
                                  juce::Point<float> (80.0f, 20.0f)));
    thumbnail.mouseUp (mouseAt (thumbnail, { 80.0f, 0.0f }, {}, 1, juce::Point<float> (80.0f, 20.0f)));
    thumbnail.mouseDoubleClick (mouseAt (thumbnail, { 80.0f, 18.0f }, {}, 2));
    // Neither the drag nor the double-click touched "driveMode", and no field opened.
    EXPECT_EQ (count.begins + count.changes, 0);
    EXPECT_EQ (thumbnail.getInlineEditor(), nullptr);

    // Without either parameter: "soft" at 0 dB, the diagonal.
    PartialProcessor empty ({});
    DriveThumbnail bare (empty.state);
    EXPECT_NEAR (pathVertices (bare.curvePath()).front().y, 30.6f, 1.0e-4f);
}
