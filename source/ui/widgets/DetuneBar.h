#pragma once

#include "ui/ParameterWatch.h"
#include "ui/widgets/ValueChip.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vantles::ui::widgets
{
struct WidgetInspector;

/** The fine detune of oscillator 2 ("osc2Detune", -100 to +100 cents) as a horizontal bar growing from its centre,
    with a round thumb and a cents readout; horizontal drag, wheel and typed entry. */
class DetuneBar : public juce::Component
{
public:
    explicit DetuneBar (juce::AudioProcessorValueTreeState& state);
    ~DetuneBar() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::Rectangle<int> trackBounds() const;
    double getRealValue() const;
    void setRealValue (double cents);
    static juce::String formatDetune (double cents);
    void beginInlineEdit();
    void commitInlineEdit();
    void cancelInlineEdit();

    juce::AudioProcessorValueTreeState& state;
    juce::RangedAudioParameter* param = nullptr;
    // Repaint requests from any thread, delivered on the message thread.
    std::unique_ptr<ParameterWatch> watch;
    std::unique_ptr<ValueChip> readout;
    std::unique_ptr<juce::TextEditor> editor;
    bool dragging = false;
    double dragStartValue = 0.0;
    int dragStartX = 0;

    // Lets the tests read what the control shows.
    friend struct WidgetInspector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DetuneBar)
};
} // namespace vantles::ui::widgets
