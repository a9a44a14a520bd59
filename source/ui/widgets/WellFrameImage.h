#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace vantles::ui::widgets
{
/** The well frame of a display that repaints many times a second. Without a backdrop it is painted as it stands;
    with one (the flat colour the owner shows behind the display) the frame is painted once, the backdrop in its
    corners, into an opaque image at the pixel scale it is drawn at, and copied on every repaint. The image is
    rebuilt when the size or the scale changes. */
class WellFrameImage
{
public:
    explicit WellFrameImage (float cornerRadius);

    void setBackdrop (juce::Colour colour);
    bool hasBackdrop() const noexcept { return backdrop.has_value(); }

    /** Paints the frame over the bounds (the whole display). */
    void paint (juce::Graphics& g, juce::Rectangle<int> bounds);

private:
    const float cornerRadius;
    std::optional<juce::Colour> backdrop;
    juce::Image image;
    float imageScale = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WellFrameImage)
};
} // namespace vantles::ui::widgets
