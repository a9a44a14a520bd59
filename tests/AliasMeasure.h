#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

namespace vantles::test
{
/** Power away from the harmonics of `fundamentalHz` below `bandTopHz`, in dB relative to all the power below it:
    the inharmonic tones a listener hears as aliasing in a periodic wave. Reads the first 2^16 samples through a
    Blackman-Harris window (side lobes below -92 dB), so the fundamental must not divide the rate evenly. */
inline double inharmonicPowerDb (const std::vector<float>& signal, double sampleRate, double fundamentalHz,
                                 double bandTopHz = 20000.0)
{
    constexpr int order = 16;
    constexpr int size = 1 << order;
    constexpr double harmonicHalfWidthBins = 8.0; // the window's main lobe is four bins either side
    jassert (signal.size() >= static_cast<size_t> (size));

    std::vector<float> data (2 * static_cast<size_t> (size), 0.0f);

    for (int i = 0; i < size; ++i)
    {
        const auto x = juce::MathConstants<double>::twoPi * i / size;
        const auto window = 0.35875 - 0.48829 * std::cos (x) + 0.14128 * std::cos (2.0 * x) - 0.01168 * std::cos (3.0 * x);
        data[static_cast<size_t> (i)] = static_cast<float> (signal[static_cast<size_t> (i)] * window);
    }

    juce::dsp::FFT (order).performFrequencyOnlyForwardTransform (data.data(), true);

    const auto binHz = sampleRate / size;
    const auto fundamentalBins = fundamentalHz / binHz;
    double total = 0.0, inharmonic = 0.0;

    for (int bin = 0; bin * binHz < bandTopHz; ++bin)
    {
        const auto power = static_cast<double> (data[static_cast<size_t> (bin)]) * data[static_cast<size_t> (bin)];
        const auto nearestHarmonic = std::round (bin / fundamentalBins) * fundamentalBins;
        total += power;

        if (std::abs (bin - nearestHarmonic) > harmonicHalfWidthBins)
            inharmonic += power;
    }

    return 10.0 * std::log10 (std::max (inharmonic, 1.0e-30) / std::max (total, 1.0e-30));
}
} // namespace vantles::test
