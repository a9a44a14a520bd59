#pragma once

// Recordings of a benchmark's output and their comparison with a later run: the largest sample difference, and where
// a patch's own feedback turns float rounding into a larger one, the level per third-octave band, which shows whether
// the sound is still the same.

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace vantles::bench
{
/** Third-octave band levels in dB of one signal: Hann-windowed frames of 16384 samples, half overlapping, with the
    power of each bin summed into the band around 1 kHz × 2^(k/3) that holds it, from 25 Hz to 20 kHz. */
inline std::vector<double> thirdOctaveLevels (const std::vector<float>& signal, double sampleRate)
{
    constexpr int order = 14;
    constexpr int size = 1 << order;
    constexpr int firstBand = -16, lastBand = 13;

    juce::dsp::FFT fft (order);
    std::vector<float> frame (2 * size);
    std::vector<double> power (size / 2 + 1, 0.0);

    for (size_t start = 0; start + size <= signal.size(); start += size / 2)
    {
        std::fill (frame.begin(), frame.end(), 0.0f);

        for (int i = 0; i < size; ++i)
            frame[(size_t) i] = signal[start + (size_t) i] * (0.5f - 0.5f * std::cos (6.2831855f * (float) i / size));

        fft.performFrequencyOnlyForwardTransform (frame.data(), true);

        for (size_t bin = 0; bin < power.size(); ++bin)
            power[bin] += (double) frame[bin] * (double) frame[bin];
    }

    std::vector<double> levels;

    for (int band = firstBand; band <= lastBand; ++band)
    {
        const auto centre = 1000.0 * std::pow (2.0, band / 3.0);
        const auto low = centre * std::pow (2.0, -1.0 / 6.0), high = centre * std::pow (2.0, 1.0 / 6.0);
        auto sum = 1.0e-30;

        for (size_t bin = 1; bin < power.size(); ++bin)
        {
            const auto hz = (double) bin * sampleRate / size;

            if (hz >= low && hz < high)
                sum += power[bin];
        }

        levels.push_back (10.0 * std::log10 (sum));
    }

    return levels;
}

/** The largest difference between the band levels of two signals, among the bands of the reference within 90 dB of
    its loudest band (quieter ones hold only rounding noise). */
inline double largestBandDifference (const std::vector<float>& output, const std::vector<float>& reference, double sampleRate)
{
    const auto a = thirdOctaveLevels (output, sampleRate);
    const auto b = thirdOctaveLevels (reference, sampleRate);
    const auto loudest = *std::max_element (b.begin(), b.end());
    auto largest = 0.0;

    for (size_t band = 0; band < b.size(); ++band)
        if (b[band] > loudest - 90.0)
            largest = std::max (largest, std::abs (a[band] - b[band]));

    return largest;
}

/** What a comparison with a recording found. */
struct Comparison
{
    bool recorded = false; // there was no recording of this length, so this run's output became it
    double largestDifference = 0.0;
    double peak = 0.0;
    double largestBandDifference = 0.0;
};

/** Records the channels (each the same length) at path, or when a recording of the same size is there, compares
    them with it. */
inline Comparison compareWithRecording (const std::vector<std::vector<float>>& channels, const std::string& path, double sampleRate)
{
    std::vector<float> output;

    for (const auto& channel : channels)
        output.insert (output.end(), channel.begin(), channel.end());

    const auto bytes = static_cast<std::streamsize> (output.size() * sizeof (float));
    std::vector<float> reference (output.size());
    std::ifstream in (path, std::ios::binary);

    if (! in.read (reinterpret_cast<char*> (reference.data()), bytes) || in.peek() != std::ifstream::traits_type::eof())
    {
        std::ofstream (path, std::ios::binary).write (reinterpret_cast<const char*> (output.data()), bytes);
        return { true };
    }

    Comparison result;

    for (size_t i = 0; i < output.size(); ++i)
    {
        result.largestDifference = std::max (result.largestDifference, std::abs ((double) output[i] - (double) reference[i]));
        result.peak = std::max (result.peak, std::abs ((double) reference[i]));
    }

    const auto length = channels.empty() ? size_t { 0 } : channels.front().size();

    for (size_t c = 0; c < channels.size(); ++c)
    {
        const std::vector<float> old (reference.begin() + (std::ptrdiff_t) (c * length), reference.begin() + (std::ptrdiff_t) ((c + 1) * length));
        result.largestBandDifference = std::max (result.largestBandDifference, largestBandDifference (channels[c], old, sampleRate));
    }

    return result;
}
} // namespace vantles::bench
