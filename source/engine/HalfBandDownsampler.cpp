#include "engine/HalfBandDownsampler.h"

#include <juce_dsp/juce_dsp.h>

namespace vantles::engine
{
HalfBandDownsampler::HalfBandDownsampler()
{
    // The down filter juce::dsp::Oversampling builds for one maximum-quality 2x stage.
    const auto design =
        juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod (0.12f * 0.5f, -75.0f);

    // Each path's first-order allpasses; the delayed path starts with its unit delay.
    jassert (design.directPath.size() == stagesPerPath && design.delayedPath.size() == stagesPerPath + 1);

    for (int n = 0; n < stagesPerPath; ++n)
    {
        const auto direct = design.directPath.getObjectPointer (n)->coefficients[0];
        const auto delayedPath = design.delayedPath.getObjectPointer (n + 1)->coefficients[0];
        coefficients[static_cast<size_t> (n)] = Lanes { direct, direct, delayedPath, delayedPath };
    }
}

void HalfBandDownsampler::reset() noexcept
{
    state = {};
    delayed = Lanes {};
}

HalfBandDownsampler::Memories HalfBandDownsampler::flushed (Memories memories) noexcept
{
    for (auto& m : memories)
        m = select (magnitude (m) > 1.0e-8f, m, Lanes {});

    return memories;
}
} // namespace vantles::engine
