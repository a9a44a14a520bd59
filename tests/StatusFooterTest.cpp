/*
 * These tests check the footer's status line of sample rate, voice count and CPU load: how it is
 * formatted, its default size and whether it takes mouse clicks. They also check how it paints the
 * top rule, the product name and the CPU colour, and how narrowly it repaints. Painting tests
 * render a snapshot with paintFooter and scan regions with hasPixelNear. Repaint tests attach a
 * RepaintCounter only after setup, so only the change under test is counted.
 */
#include "ui/widgets/StatusFooter.h"

#include "WidgetTestHelpers.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

using namespace vantles::ui::widgets;

namespace
{
// The separator placed between the RATE, VOICES and CPU pieces of every expected status string.
// Building it through CharPointer_UTF8 makes the bytes above ASCII decode as UTF-8.
const juce::String dot (juce::CharPointer_UTF8 (" \xc2\xb7 "));

// Snapshots the whole local area at scale 1, so image pixels line up one to one with the component
// coordinates used by the area checks.
juce::Image paintFooter (StatusFooter& footer)
{
    return footer.createComponentSnapshot (footer.getLocalBounds(), true, 1.0f);
}

// True when some pixel in the area is within the tolerance of the colour on every channel.
bool hasPixelNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 24)
{
    // Scans row by row and returns at the first match. Only red, green and blue are compared and
    // alpha is ignored. With the default tolerance of 24, a pixel passes when each of its channels
    // is within 24 of the colour.
    for (auto y = area.getY(); y < area.getBottom(); ++y)
        for (auto x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);

            if (std::abs (p.getRed() - colour.getRed()) <= tolerance
                && std::abs (p.getGreen() - colour.getGreen()) <= tolerance
                && std::abs (p.getBlue() - colour.getBlue()) <= tolerance)
                return true;
        }

    return false;
}
} // namespace

TEST (StatusFooter, SampleRateTexts)
{
    struct Case { double hz; const char* text; };
    // Whole kHz values drop the decimal (48000 gives 48 kHz). Others keep one rounded decimal
    // (22050 gives 22.1 kHz), and zero gives 0 kHz.
    const Case cases[] = { { 48000.0, "48 kHz" }, { 44100.0, "44.1 kHz" }, { 96000.0, "96 kHz" },
                           { 88200.0, "88.2 kHz" }, { 0.0, "0 kHz" },       { 22050.0, "22.1 kHz" },
                           { 192000.0, "192 kHz" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hz);
        EXPECT_EQ (formatSampleRate (c.hz), juce::String (c.text));
    }
}

TEST (StatusFooter, StartsWithTheInitialValues)
{
    StatusFooter footer;
    EXPECT_EQ (footer.getStatusText(), "RATE 48 kHz" + dot + "VOICES 1" + dot + "CPU 0.0 %");
    EXPECT_EQ (footer.getBounds(), juce::Rectangle<int> (0, 0, 1100, 28));
    // Both flags start true, so the checks below can pass only if the getter writes false into
    // each of them.
    bool clicks = true, childClicks = true;
    footer.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_FALSE (childClicks);
}

TEST (StatusFooter, ShowsWhatTheSettersGive)
{
    StatusFooter footer;
    footer.setSampleRate (44100.0);
    footer.setVoiceCount (1);
    // The load is shown to one decimal: 3.24 gives 3.2, and 12.96 gives 13.0 with the trailing
    // zero kept.
    footer.setCpuLoad (3.24f);
    EXPECT_EQ (footer.getStatusText(), "RATE 44.1 kHz" + dot + "VOICES 1" + dot + "CPU 3.2 %");

    footer.setSampleRate (0.0);
    footer.setCpuLoad (12.96f);
    EXPECT_EQ (footer.getStatusText(), "RATE 0 kHz" + dot + "VOICES 1" + dot + "CPU 13.0 %");
}

TEST (StatusFooter, RepaintsOnlyWhenAValueChanges)
{
    StatusFooter footer;
    auto& repaints = vantles::test::RepaintCounter::attachTo (footer);

    // These values equal the initial ones (48 kHz, one voice, 0 % load), so no repaint is
    // expected. After this, each real change adds exactly one repaint and repeating a value adds
    // none.
    footer.setSampleRate (48000.0);
    footer.setVoiceCount (1);
    footer.setCpuLoad (0.0f);
    EXPECT_EQ (repaints.getCount(), 0);

    footer.setSampleRate (44100.0);
    EXPECT_EQ (repaints.getCount(), 1);
    footer.setSampleRate (44100.0);
    EXPECT_EQ (repaints.getCount(), 1);

    footer.setVoiceCount (2);
    footer.setVoiceCount (2);
    EXPECT_EQ (repaints.getCount(), 2);

    footer.setCpuLoad (3.24f);
    footer.setCpuLoad (3.24f);
    EXPECT_EQ (repaints.getCount(), 3);
}

TEST (StatusFooter, CpuTurnsSignalFromOnePercent)
{
    // The CPU text is the last piece of the line, ending 16 pixels from the right edge.
    const juce::Rectangle<int> cpuArea (1100 - 16 - 40, 0, 40, 32);

    // The loads straddle the colour threshold: 0.99 must still be in the text colour, while 1.0
    // must already be in the signal colour.
    for (const auto load : { 0.0f, 0.99f, 1.0f, 42.0f })
    {
        SCOPED_TRACE (load);
        StatusFooter footer;
        footer.setSize (1100, 32);
        footer.setCpuLoad (load);
        const auto image = paintFooter (footer);

        // The two expectations negate each other, so each load shows exactly one of the two
        // colours in the CPU area.
        EXPECT_EQ (hasPixelNear (image, cpuArea, vantles::ui::palette::signal), load >= 1.0f);
        EXPECT_EQ (hasPixelNear (image, cpuArea, vantles::ui::palette::text, 12), load < 1.0f);
    }
}

TEST (StatusFooter, TopRuleAndProductName)
{
    StatusFooter footer;
    footer.setSize (1100, 32);
    const auto image = paintFooter (footer);

    // Row 0 is the top rule, which must be exactly textMuted at x 500. The product name is looked
    // for in the left block from x 16 over rows 1 to 31.
    EXPECT_EQ (image.getPixelAt (500, 0), vantles::ui::palette::textMuted);
    EXPECT_TRUE (hasPixelNear (image, { 16, 1, 60, 31 }, vantles::ui::palette::textBright, 12));
}

TEST (StatusFooter, RepaintsTheRightBlockOnlyWhenWhatItShowsChanges)
{
    // The load moves on every tick; the footer shows it to one decimal and in the signal colour from 1 %.
    struct Case
    {
        float from, to;
        bool repaints;
    };
    // 3.24 to 3.21 both show 3.2, and 12.96 to 13.04 both show 13.0, so neither repaints. 3.24 to
    // 3.26 moves from 3.2 to 3.3. 0.99 to 1.0 and back cross the colour threshold.
    const Case cases[] = { { 3.24f, 3.21f, false }, { 3.24f, 3.26f, true }, { 12.96f, 13.04f, false },
                           { 0.99f, 1.0f, true },   { 1.0f, 0.99f, true },  { 0.0f, 0.04f, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + " to " + juce::String (c.to));
        StatusFooter footer;
        footer.setSize (1100, 32);
        footer.setCpuLoad (c.from);
        // Attached after the first load, so only the second call can add a repaint.
        auto& repaints = vantles::test::RepaintCounter::attachTo (footer);

        footer.setCpuLoad (c.to);
        EXPECT_EQ (repaints.getCount(), c.repaints ? 1 : 0);

        if (c.repaints)
        {
            // Only the status line, from a little left of it to the right edge.
            const auto area = repaints.getArea();
            // The repaint rectangle is partial: full height, ending at the right edge and starting
            // right of x 700, which leaves the product name on the left alone.
            EXPECT_FALSE (repaints.wasWhole());
            EXPECT_EQ (area.getRight(), 1100);
            EXPECT_EQ (area.getHeight(), 32);
            EXPECT_GT (area.getX(), 700);
        }
    }
}

// Going from 9.9 to 10.0 adds a digit, so the line starts further left. The repainted area must
// reach the new left edge, not the old one.
TEST (StatusFooter, AWiderLineRepaintsFromWhereItNowStarts)
{
    StatusFooter footer;
    footer.setSize (1100, 32);
    footer.setCpuLoad (9.9f);
    auto& repaints = vantles::test::RepaintCounter::attachTo (footer);

    const auto font = vantles::ui::fonts::makeFont (vantles::ui::fonts::spec (5));
    // leftOf estimates where the line starts: the right edge, minus the 16-pixel margin, minus the
    // text width measured with font spec 5.
    const auto leftOf = [&] { return 1100 - 16 - vantles::ui::fonts::stringWidth (font, footer.getStatusText()); };
    const auto narrowLeft = leftOf();
    footer.setCpuLoad (10.0f);
    const auto wideLeft = leftOf();

    // Guards that the line really got wider; without that, the check below would prove nothing.
    ASSERT_LT (wideLeft, narrowLeft);
    EXPECT_LE ((float) repaints.getArea().getX(), wideLeft);
}
