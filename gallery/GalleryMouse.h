#pragma once

#include "ui/widgets/VoiceScope.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantles::gallery
{
/** A left-button mouse event on the component at a position, as JUCE would deliver it. */
inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                             juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &component,
                             &component, now, position, now, clicks, false);
}

/** A press on a segment of the scope's source selector (0 oscillator 1, 1 oscillator 2, 2 their mix), as a musician
    makes it. */
inline void pressScopeSegment (ui::widgets::VoiceScope& scope, int segment)
{
    const auto x = (float) (scope.getWidth() - 16) + 8.0f - 148.0f + 24.0f + 48.0f * (float) segment;
    scope.mouseDown (mouseAt (scope, { x, 22.0f }));
}
} // namespace vantles::gallery
