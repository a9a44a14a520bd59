#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantles::ui::widgets
{
/** One cell of an oscillator's waveform selector: a toggle button showing a small glyph of its waveform. */
class WaveCell : public juce::Button
{
public:
    /** A cell for waveform 0 to 8 in the order of the waveform choices; 36 x 28 with the waveform's tooltip. */
    explicit WaveCell (int wave);

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** The waveform's glyph in a 28 x 9 box (top line 0.5, bottom line 8.5); other indices give the saw. */
    static const juce::Path& glyphPath (int wave);

    /** What the waveform sounds like; empty for other indices. */
    static juce::String waveTooltip (int wave);

private:
    int wave;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveCell)
};
} // namespace vantles::ui::widgets
