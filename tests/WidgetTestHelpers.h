#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantles::test
{
/** A mouse event on the component at a position in its own coordinates, as the mouse source would deliver it while
    the given buttons and keys are held (the left button by default). */
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position,
                                      juce::Point<float> pressPosition, bool dragged = false, int numberOfClicks = 1,
                                      juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             modifiers,
             juce::MouseInputSource::defaultPressure,
             0.0f,
             0.0f,
             0.0f,
             0.0f,
             &component,
             &component,
             now,
             pressPosition,
             now,
             numberOfClicks,
             dragged };
}

inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position)
{
    return mouseEventAt (component, position, position);
}

/** A press or release at a whole-pixel point with the given number of clicks. */
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<int> position, int numberOfClicks = 1)
{
    return mouseEventAt (component, position.toFloat(), position.toFloat(), false, numberOfClicks);
}

/** True when each channel differs by at most the tolerance: anti-aliasing varies between renderers. */
inline bool coloursMatch (juce::Colour actual, juce::Colour expected, int tolerance = 16)
{
    const auto near = [tolerance] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= tolerance; };
    return near (actual.getRed(), expected.getRed()) && near (actual.getGreen(), expected.getGreen())
           && near (actual.getBlue(), expected.getBlue()) && near (actual.getAlpha(), expected.getAlpha());
}

/** Counts the repaints a component asks for: it stands in for the component's cached image, which every repaint
    invalidates, and keeps the request from going further. */
class RepaintCounter : public juce::CachedComponentImage
{
public:
    /** Makes the component visible (repaints of hidden components are dropped) and counts its repaints from now on;
        the component owns the counter. */
    static RepaintCounter& attachTo (juce::Component& component)
    {
        component.setVisible (true);
        auto* counter = new RepaintCounter();
        component.setCachedComponentImage (counter);
        counter->reset(); // installing it asked for one
        return *counter;
    }

    int getCount() const noexcept { return count; }
    void reset() noexcept { count = 0; }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++count;
        return false;
    }

    bool invalidate (const juce::Rectangle<int>&) override { return invalidateAll(); }
    void releaseResources() override {}

private:
    int count = 0;
};
} // namespace vantles::test
