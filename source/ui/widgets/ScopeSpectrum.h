#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

namespace vantles::ui::widgets
{
/** The scope's spectrum: a Hann-windowed 1024-point transform whose magnitudes are smoothed from one analysis to the
    next, and the mapping of those magnitudes onto logarithmic bars. */
class ScopeSpectrum
{
public:
    static constexpr int order = 10;
    static constexpr int size = 1 << order;
    static constexpr int numBins = size / 2;

    ScopeSpectrum();

    /** Transforms 1024 samples and moves each smoothed magnitude 40 % of the way toward the new one.
        Returns true when the bars drawn from the magnitudes may have changed. */
    bool analyse (const float* samples) noexcept;

    /** True when the last analysis left every magnitude exactly as it was: the same samples again change nothing. */
    bool isSettled() const noexcept { return settled; }

    /** Smoothed magnitude of bin 0 to 511; 0 for other bins. */
    float getMagnitude (int bin) const noexcept;

    /** The bin that bar `bar` of `numBars` shows: bins 20 toward 512 on a logarithmic scale, within 1 to 511. */
    static int barBin (int bar, int numBars) noexcept;

    /** Bar height as a share of the plot: -80 dB to 0 dB relative to a magnitude of 1024, within 0 to 1. */
    static float barLevel (float magnitude) noexcept;

private:
    juce::dsp::FFT fft { order };
    std::array<float, size> window;
    std::array<float, size * 2> fftData {};
    std::array<float, numBins> spectrum {};
    bool settled = false;
};
} // namespace vantles::ui::widgets
