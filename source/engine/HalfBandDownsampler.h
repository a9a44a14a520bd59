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

    /** Filters 2 * numSamples oversampled pairs (the Lanes layout) into numSamples pairs at the host rate. */
    void process (const Lanes* input, Lanes* output, int numSamples) noexcept;

private:
    std::array<Lanes, stagesPerPath> coefficients {}, state {};
    Lanes delayed {}; // the delayed path's last output, in lanes 2 and 3
};
} // namespace vantles::engine
