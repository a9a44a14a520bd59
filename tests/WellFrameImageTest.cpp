#include "ui/widgets/WellFrameImage.h"

#include "ui/Palette.h"
#include "ui/widgets/WellFrame.h"

#include <gtest/gtest.h>

using vantles::ui::widgets::WellFrameImage;

namespace
{
constexpr float radius = 4.0f;
const juce::Rectangle<int> frameBounds (0, 0, 204, 72);
const juce::Point<int> scopeOrigin (296, 72);

/** A 600 x 300 picture at the scale with the frame at the given origin: painted directly, or through the image. */
juce::Image picture (float scale, juce::Colour backdrop, WellFrameImage* cached, juce::Point<int> origin)
{
    const auto size = juce::roundToInt (600.0f * scale);
    juce::Image image (juce::Image::RGB, size, juce::roundToInt (300.0f * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.setOrigin (origin);

    if (cached != nullptr)
    {
        cached->paint (g, frameBounds);
        return image;
    }

    // As a component is painted: clipped to its bounds.
    g.reduceClipRegion (frameBounds);
    g.setColour (backdrop);
    g.fillRect (frameBounds);
    vantles::ui::widgets::paintWellFrame (g, frameBounds, radius);
    return image;
}

/** The largest channel difference between the area of a and the same-sized area of b at bOrigin. */
int largestDifference (const juce::Image& a, juce::Rectangle<int> area, const juce::Image& b, juce::Point<int> bOrigin)
{
    auto largest = 0;

    for (auto y = area.getY(); y < area.getBottom(); ++y)
        for (auto x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = a.getPixelAt (x, y);
            const auto q = b.getPixelAt (x - area.getX() + bOrigin.x, y - area.getY() + bOrigin.y);
            largest = std::max ({ largest, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                  std::abs (p.getBlue() - q.getBlue()) });
        }

    return largest;
}

bool isNear (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getGreen() - b.getGreen()) <= 2
           && std::abs (a.getBlue() - b.getBlue()) <= 2;
}
} // namespace

TEST (WellFrameImage, CopiesTheSamePixelsAsPaintingAtEveryScale)
{
    const auto backdrop = vantles::ui::palette::card;

    for (const auto scale : { 0.75f, 1.0f, 1.25f, 1.5f, 2.0f })
    {
        SCOPED_TRACE (scale);
        WellFrameImage frame (radius);
        frame.setBackdrop (backdrop);

        // The first paint makes the image, the second copies it: both give the pixels that painting the frame at
        // the origin gives, moved to where it is drawn. (Painting it in place moves a few edge pixels by up to 6
        // levels, from float rounding of the larger coordinates.)
        const auto painted = picture (scale, backdrop, nullptr, {});
        const auto area = (frameBounds + scopeOrigin).toFloat().transformedBy (juce::AffineTransform::scale (scale));

        for (auto paint = 0; paint < 2; ++paint)
        {
            SCOPED_TRACE (paint);
            EXPECT_EQ (largestDifference (picture (scale, backdrop, &frame, {}), painted.getBounds(), painted, {}), 0);
            EXPECT_EQ (
                largestDifference (picture (scale, backdrop, &frame, scopeOrigin), area.toNearestInt(), painted, {}),
                0);
        }
    }
}

TEST (WellFrameImage, ABackdropFillsTheCornersAndTheWellTheRest)
{
    WellFrameImage frame (radius);
    frame.setBackdrop (juce::Colours::red);
    const auto image = picture (1.0f, {}, &frame, scopeOrigin);

    EXPECT_EQ (image.getPixelAt (scopeOrigin.x, scopeOrigin.y), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (scopeOrigin.x + 100, scopeOrigin.y + 36), vantles::ui::palette::well);
    EXPECT_EQ (image.getPixelAt (scopeOrigin.x + 100, scopeOrigin.y), vantles::ui::palette::textMuted);
    // Nothing outside the frame.
    EXPECT_EQ (image.getPixelAt (scopeOrigin.x - 1, scopeOrigin.y), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (scopeOrigin.x + frameBounds.getWidth(), scopeOrigin.y), juce::Colours::black);
}

TEST (WellFrameImage, WithoutABackdropTheCornersStayClear)
{
    WellFrameImage frame (radius);
    EXPECT_FALSE (frame.hasBackdrop());

    juce::Image image (juce::Image::ARGB, 204, 72, true);
    juce::Graphics g (image);
    frame.paint (g, frameBounds);

    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (100, 36), vantles::ui::palette::well);
}

TEST (WellFrameImage, FollowsANewSize)
{
    WellFrameImage frame (radius);
    frame.setBackdrop (vantles::ui::palette::background);
    juce::Image image (juce::Image::RGB, 300, 100, true);
    juce::Graphics g (image);
    frame.paint (g, { 0, 0, 204, 72 });
    frame.paint (g, { 0, 0, 250, 90 });

    // The outline of the larger frame, where the smaller one had none.
    EXPECT_TRUE (isNear (image.getPixelAt (249, 45), vantles::ui::palette::textMuted));
    EXPECT_TRUE (isNear (image.getPixelAt (125, 89), vantles::ui::palette::textMuted));
}
