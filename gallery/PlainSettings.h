#pragma once

#include "processor/VantlesAudioProcessor.h"

#include <initializer_list>
#include <utility>

namespace vantles::gallery
{
/** Parameter IDs with plain values, in the parameters' own units. */
using PlainSettings = std::initializer_list<std::pair<const char*, float>>;

/** Sets each parameter to its plain value, as a host would. */
inline void setPlainValues (VantlesAudioProcessor& processor, PlainSettings settings)
{
    for (const auto& [id, value] : settings)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }
}
} // namespace vantles::gallery
