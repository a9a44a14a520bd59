/*
 * Caches the well frame over its backdrop as an opaque image at the physical pixel size it is
 * drawn at, and copies that image back on each repaint. Without a backdrop, or when the physical
 * size is not whole, it paints the frame directly. For example, 21 pixels at scale 1.5 give 31.5
 * and take the direct path.
 */
#include "ui/widgets/WellFrameImage.h"

#include "ui/widgets/WellFrame.h"

#include <cmath>

namespace vantles::ui::widgets
{
WellFrameImage::WellFrameImage (float radius)
    : cornerRadius (radius)
{
}

void WellFrameImage::setBackdrop (juce::Colour colour)
{
    backdrop = colour;
    // Dropping the image makes the next paint rebuild it with the new corner colour.
    image = {};
}

void WellFrameImage::paint (juce::Graphics& g, juce::Rectangle<int> bounds)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto width = (float) bounds.getWidth() * scale;
    const auto height = (float) bounds.getHeight() * scale;

    // Only whole pixels copy to the same pixels the frame would paint; anything else is painted as it stands.
    if (! backdrop.has_value() || bounds.isEmpty() || width != std::round (width) || height != std::round (height))
    {
        if (backdrop.has_value())
        {
            g.setColour (*backdrop);
            g.fillRect (bounds);
        }

        paintWellFrame (g, bounds, cornerRadius);
        return;
    }

    if (image.getWidth() != (int) width || image.getHeight() != (int) height
        || ! juce::approximatelyEqual (scale, imageScale))
    {
        // The image has no alpha and is not cleared; the backdrop fill below covers it before the
        // frame goes on.
        image = juce::Image (juce::Image::RGB, (int) width, (int) height, false);
        imageScale = scale;
        juce::Graphics frame (image);
        frame.addTransform (juce::AffineTransform::scale (scale));
        frame.setColour (*backdrop);
        frame.fillRect (bounds.withZeroOrigin());
        paintWellFrame (frame, bounds.withZeroOrigin(), cornerRadius);
    }

    g.drawImageTransformed (
        image, juce::AffineTransform::scale (1.0f / scale).translated ((float) bounds.getX(), (float) bounds.getY()));
}
} // namespace vantles::ui::widgets
