#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantles::ui::views
{
/** Draws the browser buttons' thin rounded border, inset by half a pixel. */
void drawHairBorder (juce::Graphics& g, juce::Rectangle<int> bounds);

/** The browser's outlined text button (the sort button). */
class HairBorderButton : public juce::Button
{
public:
    explicit HairBorderButton (const juce::String& buttonText);
    ~HairBorderButton() override;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HairBorderButton)
};
} // namespace vantles::ui::views
