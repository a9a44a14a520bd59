#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>

namespace vantles::engine
{
/** A parameter's raw value in the parameter state, with the parameter's default in its own units. */
struct RawParameter
{
    const std::atomic<float>* value = nullptr;
    float defaultValue = 0.0f;

    bool exists() const noexcept { return value != nullptr; }
};

/** The raw value and default of the parameter `id`, or an empty reader when the state has no such parameter. */
inline RawParameter findRawParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    if (auto* parameter = state.getParameter (id))
        return { state.getRawParameterValue (id), parameter->convertFrom0to1 (parameter->getDefaultValue()) };

    return {};
}

/** A parameter's raw value, or 0 when the parameter does not exist. A host may write a value that is not a finite
    number and JUCE stores it as it is; it reads as the parameter's default, so that it never reaches the sound. */
inline float readRaw (const RawParameter& parameter) noexcept
{
    if (! parameter.exists())
        return 0.0f;

    const auto value = parameter.value->load (std::memory_order_relaxed);
    return std::isfinite (value) ? value : parameter.defaultValue;
}

/** A choice or switch parameter's raw value as an index. */
inline int readIndex (const RawParameter& parameter) noexcept
{
    return static_cast<int> (readRaw (parameter));
}
} // namespace vantles::engine
