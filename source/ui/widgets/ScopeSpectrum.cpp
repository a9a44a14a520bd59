#include "ui/widgets/ScopeSpectrum.h"

#include <algorithm>
#include <cmath>

namespace vantles::ui::widgets
{
namespace
{
    // 1 - 0.6 in single precision, so a steady input is approached without a bias.
    constexpr float newShare = 0.39999998f;
    constexpr float oldShare = 0.6f;

    // Bars start at 0 below -80 dB, i.e. magnitudes up to 1024 * 10^-4.
    constexpr float smallestVisibleMagnitude = 0.1024f;
} // namespace

ScopeSpectrum::ScopeSpectrum()
{
    // Symmetric Hann: the divisor is size - 1.
    for (size_t i = 0; i < window.size(); ++i)
        window[i] = (1.0f - std::cos ((float) i * 6.2831855f / (float) (size - 1))) * 0.5f;
}

bool ScopeSpectrum::analyse (const float* samples) noexcept
{
    std::fill (fftData.begin(), fftData.end(), 0.0f);

    for (size_t i = 0; i < window.size(); ++i)
        fftData[i] = samples[i] * window[i];

    fft.performFrequencyOnlyForwardTransform (fftData.data(), false);

    auto changed = false;
    settled = true;

    for (size_t i = 0; i < spectrum.size(); ++i)
    {
        auto smoothed = newShare * fftData[i] + oldShare * spectrum[i];

        if (! std::isfinite (smoothed))
            smoothed = 0.0f;

        if (smoothed != spectrum[i])
        {
            settled = false;

            // Changes among magnitudes too small for any bar to show do not count.
            if (std::max (smoothed, spectrum[i]) > smallestVisibleMagnitude)
                changed = true;
        }

        spectrum[i] = smoothed;
    }

    return changed;
}

float ScopeSpectrum::getMagnitude (int bin) const noexcept
{
    return juce::isPositiveAndBelow (bin, numBins) ? spectrum[(size_t) bin] : 0.0f;
}

int ScopeSpectrum::barBin (int bar, int numBars) noexcept
{
    if (numBars <= 0)
        return 1;

    const auto exponent =
        std::log10 (20.0f) + (float) bar / (float) numBars * (std::log10 (512.0f) - std::log10 (20.0f));
    return juce::jlimit (1, numBins - 1, (int) std::pow (10.0f, exponent));
}

float ScopeSpectrum::barLevel (float magnitude) noexcept
{
    const auto decibels = 20.0f * std::log10 (std::max (magnitude, 0.000001f) / 1024.0f);
    return juce::jlimit (0.0f, 1.0f, (decibels + 80.0f) / 80.0f);
}
} // namespace vantles::ui::widgets
