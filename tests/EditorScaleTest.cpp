/*
 * Checks the pure scale helpers with no editor open. snapScale maps any float, including
 * out-of-range, infinite and NaN values, to one of the four steps 0.75, 1.0, 1.25 and 1.5, with a
 * tie going to the lower step. scaleForSize compares width and height to the 1100 x 680 design,
 * averages the two ratios and snaps the result. editorBoundsForScale gives each step's pixel size.
 */
#include "ui/EditorScale.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vantles::ui;

TEST (EditorScale, SnapsToTheNearestStepAndTiesGoDown)
{
    struct Case
    {
        float scale, step;
    };

    // Midpoints show the tie rule: 0.875 lies exactly between 0.75 and 1.0 and gives 0.75, while
    // 0.876 gives 1.0. Values below or above the range land on the nearest end step, and NaN lands
    // on 0.75.
    const Case cases[] = {
        { 0.75f, 0.75f }, { 1.0f, 1.0f },  { 1.25f, 1.25f }, { 1.5f, 1.5f },  { 0.875f, 0.75f }, { 0.876f, 1.0f },
        { 1.125f, 1.0f }, { 1.3f, 1.25f }, { 1.375f, 1.25f }, { 1.38f, 1.5f }, { 0.0f, 0.75f },    { -2.0f, 0.75f },
        { 9.0f, 1.5f },   { std::numeric_limits<float>::infinity(), 0.75f }, // every distance is infinite: no step is nearer
        { std::numeric_limits<float>::quiet_NaN(), 0.75f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);
        EXPECT_EQ (snapScale (c.scale), c.step);
    }
}

TEST (EditorScale, ScaleForSizeAveragesBothSides)
{
    EXPECT_EQ (scaleForSize (1100, 680), 1.0f);
    EXPECT_EQ (scaleForSize (1200, 742), 1.0f); // about 1.09
    EXPECT_EQ (scaleForSize (1200, 700), 1.0f);
    EXPECT_EQ (scaleForSize (1650, 510), 1.0f); // 1.5 and 0.75 average to 1.125, a tie that goes down
    // 1300/1100 is about 1.18 and 800/680 about 1.18, so the average is nearer 1.25 than 1.0.
    EXPECT_EQ (scaleForSize (1300, 800), 1.25f);
    // Both ratios are 0, so the nearest step is the smallest one.
    EXPECT_EQ (scaleForSize (0, 0), 0.75f);
}

TEST (EditorScale, StepSizesAreTheDesignScaledAndRounded)
{
    // Each size is the 1100 x 680 design times the step, for example 1100 * 0.75 = 825 and 680 *
    // 0.75 = 510.
    EXPECT_EQ (editorBoundsForScale (0.75f), juce::Rectangle<int> (825, 510));
    EXPECT_EQ (editorBoundsForScale (1.0f), juce::Rectangle<int> (1100, 680));
    EXPECT_EQ (editorBoundsForScale (1.25f), juce::Rectangle<int> (1375, 850));
    EXPECT_EQ (editorBoundsForScale (1.5f), juce::Rectangle<int> (1650, 1020));
}
