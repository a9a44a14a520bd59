#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace vantles::ui::widgets
{
/** A sample rate as the footer shows it: whole kilohertz without decimals, otherwise one decimal ("44.1 kHz"). */
juce::String formatSampleRate (double hz);

/** The status line at the bottom of the editor: product and version at the left; rate, voices and CPU load at the
    right. The editor's timer feeds the values; a setter repaints only the right block, and only when what it shows
    changed (the CPU load moves on every tick while its text mostly stays). */
class StatusFooter : public juce::Component
{
public:
    StatusFooter();
    ~StatusFooter() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void setSampleRate (double hz);
    void setVoiceCount (int count);
    void setCpuLoad (float percent);

    /** The right block as one line: "RATE 48 kHz · VOICES 1 · CPU 0.0 %". */
    juce::String getStatusText() const;

private:
    /** What the right block shows: its text, and whether the CPU load is drawn in the signal colour. */
    struct ShownStatus
    {
        juce::String text;
        bool highlighted;
    };

    std::array<juce::String, 3> statusPieces() const;
    bool cpuIsHighlighted() const noexcept;
    ShownStatus shownStatus() const;
    /** The right block's area for its text: the line ends 16 pixels from the right edge. */
    juce::Rectangle<int> statusArea (const juce::String& text) const;
    void repaintIfShownChanged (const ShownStatus& before);

    const juce::Font nameFont;
    const juce::Font valueFont;

    double sampleRate = 48000.0;
    int voiceCount = 1;
    float cpuLoad = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StatusFooter)
};
} // namespace vantles::ui::widgets
