/*
 * These tests check TabButton's defaults, toggling by click, and how it paints in the off, on and
 * hover states, and that its label is drawn upper-cased. paintTab paints the tab over a background
 * fill, so pixels with nothing drawn equal palette::background exactly. brightest reduces a whole
 * image to one brightness number for comparing states.
 */
#include "ui/widgets/TabButton.h"

#include "ClickButton.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

using namespace vantles::ui;

namespace
{
juce::Image paintTab (widgets::TabButton& tab)
{
    // The image starts cleared, and the background fill lets the tab's transparent parts compare
    // equal to the palette colour.
    juce::Image image (juce::Image::ARGB, tab.getWidth(), tab.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (palette::background);
    tab.paintEntireComponent (g, true);
    return image;
}

// The brightest pixel of the image, by the sum of its channels.
int brightest (const juce::Image& image)
{
    auto best = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            // A channel sum ranges from 0 to 765. Only the maximum over all pixels is kept, so one
            // bright text pixel decides the result.
            best = juce::jmax (best, p.getRed() + p.getGreen() + p.getBlue());
        }

    return best;
}
} // namespace

TEST (TabButton, Defaults)
{
    widgets::TabButton tab ("legato");
    EXPECT_EQ (tab.getName(), "legato");
    EXPECT_EQ (tab.getButtonText(), "legato");
    EXPECT_TRUE (tab.getClickingTogglesState());
    // Radio group 0 means tabs are independent and each click simply toggles its own state.
    EXPECT_EQ (tab.getRadioGroupId(), 0);
    EXPECT_EQ (tab.getBounds(), juce::Rectangle<int> (0, 0, 96, 56));
    EXPECT_FALSE (tab.getToggleState());
}

TEST (TabButton, ClickFlipsTheState)
{
    widgets::TabButton tab ("legato");
    vantles::test::clickButton (tab);
    EXPECT_TRUE (tab.getToggleState());
    vantles::test::clickButton (tab);
    EXPECT_FALSE (tab.getToggleState());
}

TEST (TabButton, OnStateHasTheUnderlineAndBrighterText)
{
    widgets::TabButton tab ("legato");
    tab.setSize (60, 28);

    const auto off = paintTab (tab);
    // When off, the bottom two rows are plain background, so no underline is drawn.
    EXPECT_EQ (off.getPixelAt (30, 27), palette::background);
    EXPECT_EQ (off.getPixelAt (30, 26), palette::background);

    tab.setToggleState (true, juce::dontSendNotification);
    const auto on = paintTab (tab);
    // When on, rows 26 and 27 are accent shade from x 0 to x 59 while row 25 stays background,
    // giving a full-width underline two pixels high.
    EXPECT_EQ (on.getPixelAt (0, 27), palette::accentShade);
    EXPECT_EQ (on.getPixelAt (59, 26), palette::accentShade);
    EXPECT_EQ (on.getPixelAt (30, 25), palette::background);

    EXPECT_GT (brightest (on), brightest (off));

    // Under the mouse the text is brighter.
    tab.setToggleState (false, juce::dontSendNotification);
    // setState puts the button in the hover state without any real mouse.
    tab.setState (juce::Button::buttonOver);
    EXPECT_GT (brightest (paintTab (tab)), brightest (off));
}

TEST (TabButton, TextIsShownUpperCased)
{
    // "legato" and "LEGATO" paint the same pixels.
    widgets::TabButton lower ("legato"), upper ("LEGATO");
    lower.setSize (60, 28);
    upper.setSize (60, 28);
    const auto a = paintTab (lower);
    const auto b = paintTab (upper);

    // Every pixel must match, so the case of the name makes no difference to what is painted.
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ (a.getPixelAt (x, y), b.getPixelAt (x, y)) << x << ", " << y;
}
