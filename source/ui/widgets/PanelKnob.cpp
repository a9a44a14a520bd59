/*
 * Creates the panel knobs with their text hidden and binds them to parameters, reporting a missing
 * parameter as a null attachment.
 */
#include "ui/widgets/PanelKnob.h"

namespace vantles::ui::widgets::panelKnob
{
std::unique_ptr<KnobWidget> make (int sizeKind, bool bipolar, const juce::String& caption)
{
    auto knob = std::make_unique<KnobWidget> (sizeKind, bipolar, false);
    knob->hideText();
    knob->setLabel (caption);
    return knob;
}

std::unique_ptr<SliderAttachment> attach (juce::AudioProcessorValueTreeState& state, const juce::String& paramId,
                                          KnobWidget& knob)
{
    if (auto* parameter = state.getParameter (paramId))
        return std::make_unique<SliderAttachment> (*parameter, knob, state.undoManager);

    return nullptr;
}
} // namespace vantles::ui::widgets::panelKnob
