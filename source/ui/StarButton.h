#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantles::ui::views
{
/** The browser's favourite star: filled while on. A click only reports; the browser sets the state. */
class StarButton : public juce::Button
{
public:
    StarButton();
    ~StarButton() override;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** The five-pointed star around the centre: ten points, outer radius 10 and inner 4, the first straight up. */
    static juce::Path makeStar (juce::Point<float> centre);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StarButton)
};
} // namespace vantles::ui::views
