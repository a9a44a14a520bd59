#pragma once

#include "ui/ParameterAttachments.h"
#include "ui/widgets/KnobWidget.h"

#include <memory>

// The knobs of the sound panels: dials without text, since a value chip beside each shows the value.
namespace vantles::ui::widgets::panelKnob
{
/** An unmodulated knob of the size kind with its caption and its text hidden. */
std::unique_ptr<KnobWidget> make (int sizeKind, bool bipolar, const juce::String& caption);

/** Binds the knob to the parameter; null (the knob stays unbound) when the state holds no such parameter. */
std::unique_ptr<SliderAttachment> attach (juce::AudioProcessorValueTreeState& state, const juce::String& paramId,
                                          KnobWidget& knob);
} // namespace vantles::ui::widgets::panelKnob
