/*
 * Tests the detune bar for osc2Detune: its size and readout, dragging across the track, the wheel,
 * typed values in an inline editor, and the fill drawn from the centre. The fixture owns a
 * processor, the bar bound to its state, and the detune parameter, so that each gesture can be
 * counted.
 */
#include "WidgetInspector.h"
#include "WidgetTestHelpers.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

using namespace vantles::test;
using vantles::ui::widgets::DetuneBar;
using vantles::ui::widgets::WidgetInspector;
namespace palette = vantles::ui::palette;

namespace
{
class Detune : public ::testing::Test
{
protected:
    juce::String readout()
    {
        // The bar is painted before its readout text is read.
        snapshot (bar);
        return WidgetInspector::readoutText (bar);
    }

    juce::TextEditor* inlineEditor()
    {
        // The inline editor is found as a TextEditor among the bar's children; none is present
        // when no edit is open.
        for (auto* child : bar.getChildren())
            if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
                return editor;

        return nullptr;
    }

    VantlesAudioProcessor processor;
    DetuneBar bar{processor.apvts};
    juce::RangedAudioParameter& detune = parameter (processor, "osc2Detune");
};
} // namespace

TEST_F (Detune, TheReadoutShowsWholeCents)
{
    EXPECT_EQ (bar.getWidth(), 280);
    EXPECT_EQ (bar.getHeight(), 32);
    EXPECT_EQ (WidgetInspector::readoutBounds (bar), juce::Rectangle<int> (224, 5, 56, 22));

    // Cents are rounded to whole numbers with an explicit sign when positive: 7.2 reads +7 and
    // -6.6 reads -7, while zero has no sign.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0 \xc2\xa2"},
        {7.2f, "+7 \xc2\xa2"},
        {-6.6f, "-7 \xc2\xa2"},
        {100.0f, "+100 \xc2\xa2"},
    };

    for (const auto& [cents, text] : cases)
    {
        SCOPED_TRACE (cents);
        setPlain (processor, "osc2Detune", cents);
        EXPECT_EQ (readout(), juce::String::fromUTF8 (text));
    }
}

TEST_F (Detune, ADragAcrossTheTrackSpansTheRangeInOneGesture)
{
    // The track is 280 - 64 - 8 = 208 pixels wide.
    const std::pair<float, float> cases[] = {{208.0f, 100.0f}, {-208.0f, -100.0f}, {52.0f, 50.0f}, {-500.0f, -100.0f}};

    // A drag of dx pixels changes the value by dx / 208 * 200 cents. So 52 pixels gives 50. The
    // 200 cents from 208 pixels and the larger move from -500 pixels are both clamped to the range
    // of plus or minus 100. The 7-pixel vertical move has no effect.
    for (const auto& [dx, cents] : cases)
    {
        SCOPED_TRACE (dx);
        setPlain (processor, "osc2Detune", 0.0f);
        GestureCount count (detune);
        const juce::Point<float> start (108.0f, 16.0f);
        const auto end = start + juce::Point<float> (dx, 7.0f);

        bar.mouseDown (mouseAt (bar, start));
        bar.mouseDrag (mouseAt (bar, end, juce::ModifierKeys::leftButtonModifier, 1, start));
        bar.mouseUp (mouseAt (bar, end, {}, 1, start));

        EXPECT_NEAR (plain (processor, "osc2Detune"), cents, 1.0e-3f);
        EXPECT_TRUE (count.isOneGesture());
    }
}

TEST_F (Detune, TheWheelAddsItsDeltaInCents)
{
    setPlain (processor, "osc2Detune", 10.0f);
    GestureCount count (detune);
    // A wheel delta of 0.5 adds 0.5 cents, taking 10 to 10.5.
    bar.mouseWheelMove (mouseAt (bar, {50, 16}, {}), wheel (0.5f));
    EXPECT_NEAR (plain (processor, "osc2Detune"), 10.5f, 1.0e-3f);
    EXPECT_TRUE (count.isOneGesture());
}

TEST_F (Detune, TypedCentsAreClampedIntoTheRange)
{
    // Text after the number is ignored, -250 is clamped to -100, and text with no number gives 0.
    const std::pair<const char*, float> cases[] = {
        {"25", 25.0f}, {"-250 cents", -100.0f}, {"x", 0.0f}, {"12.5", 12.5f}};

    for (const auto& [typed, cents] : cases)
    {
        SCOPED_TRACE (typed);
        setPlain (processor, "osc2Detune", 40.0f);
        bar.mouseDoubleClick (mouseAt (bar, {50, 16}));
        auto* editor = inlineEditor();
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getText(), "40");
        // The editor opens showing the current value and covers the track.
        EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (4, 5, 208, 22));

        GestureCount count (detune);
        editor->setText (typed, false);
        pressKey (*editor, juce::KeyPress::returnKey);
        EXPECT_NEAR (plain (processor, "osc2Detune"), cents, 1.0e-3f);
        EXPECT_TRUE (count.isOneGesture());
        EXPECT_EQ (inlineEditor(), nullptr);
    }
}

TEST_F (Detune, TheFillGrowsFromTheCentreToTheThumb)
{
    setPlain (processor, "osc2Detune", 100.0f);
    auto image = snapshot (bar);
    // Centre 108, half width 102: the fill runs to 210 with the thumb there; left of the centre stays track.
    EXPECT_TRUE (near (image.getPixelAt (160, 16), palette::signal));
    EXPECT_TRUE (near (image.getPixelAt (210, 16), palette::signal));
    EXPECT_FALSE (near (image.getPixelAt (60, 16), palette::signal, 40));

    setPlain (processor, "osc2Detune", -100.0f);
    image = snapshot (bar);
    EXPECT_TRUE (near (image.getPixelAt (60, 16), palette::signal));
    EXPECT_FALSE (near (image.getPixelAt (160, 16), palette::signal, 40));
}
