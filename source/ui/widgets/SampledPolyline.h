#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vantles::ui::widgets
{
/** A path through numPoints points, pointAt (t) giving the point for t running evenly from 0 to 1. */
template <typename PointAt> juce::Path sampledPolyline (int numPoints, PointAt&& pointAt)
{
    juce::Path path;

    for (auto i = 0; i < numPoints; ++i)
    {
        const juce::Point<float> point = pointAt ((float) i / (float) (numPoints - 1));

        if (i == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }

    return path;
}
} // namespace vantles::ui::widgets
