#include "ui/EditorScale.h"

#include "ui/widgets/SettingsPanel.h"

#include <cmath>

namespace vantles::ui
{
float snapScale (float scale)
{
    auto best = widgets::SettingsPanel::scaleSteps.front();
    auto bestDistance = std::abs (scale - best);

    for (const auto step : widgets::SettingsPanel::scaleSteps)
    {
        const auto distance = std::abs (scale - step);

        // Strictly nearer only, so a tie keeps the lower step and a NaN never replaces the first.
        if (bestDistance > distance)
        {
            best = step;
            bestDistance = distance;
        }
    }

    return best;
}

float scaleForSize (int width, int height)
{
    return snapScale (((float) width / (float) designWidth + (float) height / (float) designHeight) * 0.5f);
}

juce::Rectangle<int> editorBoundsForScale (float scale)
{
    return { juce::roundToInt ((float) designWidth * scale), juce::roundToInt ((float) designHeight * scale) };
}
} // namespace vantles::ui
