#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantles::ui::widgets
{
/** One text cell of a segmented choice; a toggle button whose owner groups the cells and binds them to a
    choice parameter. */
class SegCell : public juce::Button
{
public:
    /** Sized to fit its text: at least 43 wide, 32 high. */
    explicit SegCell (const juce::String& buttonText);

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** The width a cell with this text takes: its text in the caption style plus 24, at least 43. */
    static int widthFor (const juce::String& buttonText);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SegCell)
};
} // namespace vantles::ui::widgets
