#pragma once

#include "engine/Lanes.h"

#include <array>

namespace vantles::engine
{
/** The 2x down-sampler of juce::dsp::Oversampling's polyphase IIR half-band filter at maximum quality, for a
    left/right pair: the same first-order allpasses with the same arithmetic in the same order, so the same output,
    with both sides and both polyphase paths in the lanes of one register (the direct path on the even samples in
    lanes 0 and 1, the delayed path on the odd samples in lanes 2 and 3). */
class HalfBandDownsampler
{
public:
    /** Allpass stages on each polyphase path of the design. */
    static constexpr int stagesPerPath = 3;

    /** Takes the coefficients from JUCE's design (allocates). */
    HalfBandDownsampler();

    /** Clears the allpass memories and the delayed path's sample. */
    void reset() noexcept;

    /** How late low frequencies come out, in host samples (not whole ones). */
    float getLatencyInSamples() const noexcept { return latency; }

    /** Filters 2 * numSamples oversampled pairs (the Lanes layout) into numSamples pairs at the host rate, handing
        each to use (index, pair) as it comes, so that the caller's own per-sample work runs beside the filter's
        (with the pair in lanes 0 and 1, repeated in lanes 2 and 3). */
    template <typename Use>
    void process (const Lanes* input, int numSamples, Use&& use) noexcept
    {
        const auto a = coefficients;
        auto s = state;
        auto previous = delayed;

        for (int i = 0; i < numSamples; ++i)
        {
            auto x = joinPairs (input[2 * i], input[2 * i + 1]);

            for (size_t n = 0; n < s.size(); ++n)
            {
                const auto y = a[n] * x + s[n];
                s[n] = x - a[n] * y;
                x = y;
            }

            use (i, (secondPair (previous) + firstPair (x)) * 0.5f);
            previous = x;
        }

        state = flushed (s);
        delayed = previous;
    }

private:
    using Memories = std::array<Lanes, stagesPerPath>;

    /** JUCE flushes the allpass memories to zero after each block, below 1e-8 (and so does this). */
    static Memories flushed (Memories memories) noexcept;

    Memories coefficients {}, state {};
    Lanes delayed {}; // the delayed path's last output, in lanes 2 and 3
    float latency = 0.0f;
};
} // namespace vantles::engine
