#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantles::test
{
/** A mouse event at a point of the component, as if it happened there with the given number of clicks. */
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<int> position, int numberOfClicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position.toFloat(),
                             juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure, 0.0f,
                             0.0f, 0.0f, 0.0f, &component, &component, now, position.toFloat(), now, numberOfClicks,
                             false);
}
} // namespace vantles::test
