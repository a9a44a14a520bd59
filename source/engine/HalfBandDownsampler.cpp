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

    // Each allpass (a + z^-1) / (1 + a z^-1), run at the host rate, delays low frequencies by (1 - a) / (1 + a)
    // samples; the delayed path also starts half a host sample late. The two paths are added at equal weight, so the
    // filter's delay is the mean of theirs.
    const auto allpassDelay = [] (float a) { return (1.0 - a) / (1.0 + a); };
    auto directDelay = 0.0, delayedDelay = 0.5;

    for (int n = 0; n < stagesPerPath; ++n)
    {
        const auto direct = design.directPath.getObjectPointer (n)->coefficients[0];
        const auto delayedPath = design.delayedPath.getObjectPointer (n + 1)->coefficients[0];
        coefficients[static_cast<size_t> (n)] = Lanes { direct, direct, delayedPath, delayedPath };
        directDelay += allpassDelay (direct);
        delayedDelay += allpassDelay (delayedPath);
    }

    latency = static_cast<float> (0.5 * (directDelay + delayedDelay));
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
