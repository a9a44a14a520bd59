/*
 * Converts parameter values between plain and normalised form, and writes a value as a complete
 * host gesture.
 */
#include "ui/widgets/ParameterValues.h"

namespace vantles::ui::widgets::parameterValues
{
float plainValue (const juce::RangedAudioParameter& parameter)
{
    const auto& range = parameter.getNormalisableRange();
    // getValue is clamped before conversion, so an out-of-range normalised value cannot map
    // outside the range.
    return range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter.getValue())));
}

float normalisedValue (const juce::RangedAudioParameter& parameter, float plain)
{
    const auto& range = parameter.getNormalisableRange();
    return range.convertTo0to1 (range.snapToLegalValue (plain));
}

void setAsGesture (juce::RangedAudioParameter& parameter, float normalised)
{
    parameter.beginChangeGesture();
    // The value is clamped inside the begin/end pair, so the host always receives a closed gesture
    // with a legal value.
    parameter.setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, normalised));
    parameter.endChangeGesture();
}
} // namespace vantles::ui::widgets::parameterValues
