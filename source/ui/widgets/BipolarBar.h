#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantles::ui::widgets
{
struct WidgetInspector;

/** Shows a value in -1..1 as a bar growing from the centre of its track, with the value as a signed percentage.
    Display only: the owner sets the value. */
class BipolarBar : public juce::Component
{
public:
    BipolarBar();

    /** Takes the value clamped to -1..1. */
    void setValue (float v);

    /** The track's preferred width; the rest of the bar holds the text. */
    void setTrackWidth (int w);

    void paint (juce::Graphics& g) override;

private:
    juce::String percentText() const;

    float value = 0.0f;
    int trackWidth = 216;

    // Lets the tests read what the control shows.
    friend struct WidgetInspector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BipolarBar)
};
} // namespace vantles::ui::widgets
