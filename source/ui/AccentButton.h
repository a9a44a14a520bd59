/*
 * Declares a button that draws itself through its own paintButton override rather than the
 * look-and-feel; copying is disabled and leaks are tracked.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantles::ui::views
{
/** The browser's filled lime button ("LOAD"). */
class AccentButton : public juce::Button
{
public:
    explicit AccentButton (const juce::String& buttonText);
    ~AccentButton() override;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AccentButton)
};
} // namespace vantles::ui::views
