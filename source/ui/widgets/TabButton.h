#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantles::ui::widgets
{
/** A flat text button that shows its on state with an underline; by default a click flips the state. */
class TabButton : public juce::Button
{
public:
    explicit TabButton (const juce::String& buttonText);
    ~TabButton() override;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabButton)
};
} // namespace vantles::ui::widgets
