#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

/** Measures of rendered audio shared by the preset tests and the preset audit: loudness as broadcasters weigh it,
    true peak, clicks at note starts, stereo correlation and the strongest partial. */
namespace vantles::test::measure
{
/** Loudness of a silent or fully gated signal. */
constexpr double silenceLufs = -120.0;

/** A biquad in direct form I, double precision. */
struct Biquad
{
    double process (double x) noexcept
    {
        const auto y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
};

/** The two stages of the K-weighting filter at any sample rate, from their analogue prototypes: a high shelf of
    about +4 dB above 1.5 kHz (the head) and a second-order high-pass at 38 Hz. */
inline std::array<Biquad, 2> kWeighting (double sampleRate)
{
    std::array<Biquad, 2> stages;

    {
        const auto f0 = 1681.974450955533;
        const auto gainDb = 3.999843853973347;
        const auto q = 0.7071752369554196;
        const auto k = std::tan (juce::MathConstants<double>::pi * f0 / sampleRate);
        const auto vh = std::pow (10.0, gainDb / 20.0);
        const auto vb = std::pow (vh, 0.4996667741545416);
        const auto a0 = 1.0 + k / q + k * k;
        auto& shelf = stages[0];
        shelf.b0 = (vh + vb * k / q + k * k) / a0;
        shelf.b1 = 2.0 * (k * k - vh) / a0;
        shelf.b2 = (vh - vb * k / q + k * k) / a0;
        shelf.a1 = 2.0 * (k * k - 1.0) / a0;
        shelf.a2 = (1.0 - k / q + k * k) / a0;
    }

    {
        const auto f0 = 38.13547087602444;
        const auto q = 0.5003270373238773;
        const auto k = std::tan (juce::MathConstants<double>::pi * f0 / sampleRate);
        const auto a0 = 1.0 + k / q + k * k;
        auto& highPass = stages[1];
        highPass.b0 = 1.0;
        highPass.b1 = -2.0;
        highPass.b2 = 1.0;
        highPass.a1 = 2.0 * (k * k - 1.0) / a0;
        highPass.a2 = (1.0 - k / q + k * k) / a0;
    }

    return stages;
}

/** Integrated loudness in LUFS: K-weighted mean square of the channels summed (each weighted 1), over 400 ms blocks
    that overlap by 75 %, gated at -70 LUFS and then at 10 LU below the mean of the blocks that passed. */
inline double integratedLoudness (const juce::AudioBuffer<float>& audio, double sampleRate)
{
    const auto numSamples = audio.getNumSamples();
    std::vector<double> weightedSquares ((size_t) numSamples, 0.0);

    for (auto channel = 0; channel < audio.getNumChannels(); ++channel)
    {
        auto stages = kWeighting (sampleRate);

        for (auto i = 0; i < numSamples; ++i)
        {
            const auto y = stages[1].process (stages[0].process ((double) audio.getSample (channel, i)));
            weightedSquares[(size_t) i] += y * y;
        }
    }

    const auto blockLength = (int) std::lround (0.4 * sampleRate);
    const auto hop = blockLength / 4;
    std::vector<double> blockPowers;

    for (auto start = 0; start + blockLength <= numSamples; start += hop)
    {
        auto sum = 0.0;

        for (auto i = start; i < start + blockLength; ++i)
            sum += weightedSquares[(size_t) i];

        blockPowers.push_back (sum / blockLength);
    }

    const auto toLufs = [] (double power) { return power > 0.0 ? -0.691 + 10.0 * std::log10 (power) : silenceLufs; };
    const auto gatedMean = [&blockPowers, &toLufs] (double gateLufs)
    {
        auto sum = 0.0;
        auto count = 0;

        for (const auto power : blockPowers)
        {
            if (toLufs (power) > gateLufs)
            {
                sum += power;
                ++count;
            }
        }

        return count > 0 ? sum / count : 0.0;
    };

    const auto absoluteGated = gatedMean (-70.0);

    if (absoluteGated <= 0.0)
        return silenceLufs;

    return juce::jmax (silenceLufs, toLufs (gatedMean (toLufs (absoluteGated) - 10.0)));
}

/** The largest magnitude of the signal reconstructed at four times its rate (windowed-sinc interpolation, 16 taps
    per phase), which catches the peaks that fall between samples. */
inline float truePeak (const juce::AudioBuffer<float>& audio)
{
    constexpr int halfTaps = 8;
    constexpr int factor = 4;
    std::array<std::array<float, 2 * halfTaps>, factor> phases{};

    for (auto phase = 1; phase < factor; ++phase)
    {
        for (auto tap = 0; tap < 2 * halfTaps; ++tap)
        {
            // Tap m weighs x[n + m - halfTaps + 1] for the point n + phase / factor.
            const auto t = (double) (tap - halfTaps + 1) - (double) phase / factor;
            const auto sinc = std::sin (juce::MathConstants<double>::pi * t) / (juce::MathConstants<double>::pi * t);
            const auto w = 0.5 + 0.5 * std::cos (juce::MathConstants<double>::pi * t / halfTaps);
            phases[(size_t) phase][(size_t) tap] = (float) (sinc * w);
        }
    }

    auto peak = 0.0f;
    const auto numSamples = audio.getNumSamples();
    std::vector<float> padded ((size_t) (numSamples + 2 * halfTaps), 0.0f);

    for (auto channel = 0; channel < audio.getNumChannels(); ++channel)
    {
        peak = juce::jmax (peak, audio.getMagnitude (channel, 0, numSamples));
        std::copy_n (audio.getReadPointer (channel), numSamples, padded.begin() + halfTaps);

        for (auto n = 0; n < numSamples; ++n)
        {
            const auto* x = padded.data() + n + 1; // x[tap] is the input at n + tap - halfTaps + 1

            for (auto phase = 1; phase < factor; ++phase)
            {
                const auto& h = phases[(size_t) phase];
                auto sum = 0.0f;

                for (auto tap = 0; tap < 2 * halfTaps; ++tap)
                    sum += h[(size_t) tap] * x[tap];

                peak = juce::jmax (peak, std::abs (sum));
            }
        }
    }

    return peak;
}

/** Root mean square of the sample-to-sample steps of both channels over [start, end). */
inline double typicalStep (const juce::AudioBuffer<float>& audio, int start, int end)
{
    start = juce::jmax (1, start);
    end = juce::jmin (audio.getNumSamples(), end);
    auto sum = 0.0;
    auto count = 0;

    for (auto channel = 0; channel < audio.getNumChannels(); ++channel)
    {
        for (auto i = start; i < end; ++i)
        {
            sum += juce::square ((double) audio.getSample (channel, i) - (double) audio.getSample (channel, i - 1));
            ++count;
        }
    }

    return count > 0 ? std::sqrt (sum / count) : 0.0;
}

/** The largest sample-to-sample step of either channel over [start, end). */
inline double largestStep (const juce::AudioBuffer<float>& audio, int start, int end)
{
    start = juce::jmax (1, start);
    end = juce::jmin (audio.getNumSamples(), end);
    auto result = 0.0;

    for (auto channel = 0; channel < audio.getNumChannels(); ++channel)
        for (auto i = start; i < end; ++i)
            result = juce::jmax (
                result, std::abs ((double) audio.getSample (channel, i) - (double) audio.getSample (channel, i - 1)));

    return result;
}

/** How far, in dB, the largest step just after a note start stands above the typical step of the sound around it:
    the steady sound before the start and the new note once it has begun. A smooth change stays within a few dB; a
    restarted phase or a level that jumps shows as a single step far above both. */
inline double clickAtNoteStart (const juce::AudioBuffer<float>& audio, int noteStart, double sampleRate)
{
    const auto at = [sampleRate, noteStart] (double seconds)
    { return noteStart + (int) std::lround (seconds * sampleRate); };
    const auto step = largestStep (audio, at (-0.001), at (0.005));
    const auto before = largestStep (audio, at (-0.045), at (-0.005));
    const auto after = largestStep (audio, at (0.005), at (0.045));
    const auto reference = juce::jmax (before, after, 1.0e-7);
    return 20.0 * std::log10 (juce::jmax (step, 1.0e-9) / reference);
}

/** Pearson correlation of the left and right channels: 1 for a centred sound, 0 for unrelated sides. */
inline double correlation (const juce::AudioBuffer<float>& audio)
{
    if (audio.getNumChannels() < 2)
        return 1.0;

    auto lr = 0.0, ll = 0.0, rr = 0.0;

    for (auto i = 0; i < audio.getNumSamples(); ++i)
    {
        const auto l = (double) audio.getSample (0, i);
        const auto r = (double) audio.getSample (1, i);
        lr += l * r;
        ll += l * l;
        rr += r * r;
    }

    return ll > 0.0 && rr > 0.0 ? lr / std::sqrt (ll * rr) : 1.0;
}

/** Frequency of the strongest partial of the mono mix over a Hann-windowed stretch of 8192 samples from start,
    refined between bins by the parabola through the peak's neighbours. */
inline double strongestPartialHz (const juce::AudioBuffer<float>& audio, int start, double sampleRate)
{
    constexpr int order = 13;
    constexpr int size = 1 << order;
    juce::dsp::FFT fft (order);
    juce::dsp::WindowingFunction<float> window ((size_t) size, juce::dsp::WindowingFunction<float>::hann, false);
    std::vector<float> data (2 * size, 0.0f);

    for (auto i = 0; i < size && start + i < audio.getNumSamples(); ++i)
        data[(size_t) i] =
            0.5f * (audio.getSample (0, start + i) + audio.getSample (audio.getNumChannels() - 1, start + i));

    window.multiplyWithWindowingTable (data.data(), (size_t) size);
    fft.performFrequencyOnlyForwardTransform (data.data(), true);

    auto best = 2;

    for (auto bin = 3; bin < size / 2 - 1; ++bin)
        if (data[(size_t) bin] > data[(size_t) best])
            best = bin;

    const auto left = std::log (data[(size_t) best - 1] + 1.0e-12f);
    const auto centre = std::log (data[(size_t) best] + 1.0e-12f);
    const auto right = std::log (data[(size_t) best + 1] + 1.0e-12f);
    const auto denominator = left - 2.0f * centre + right;
    const auto offset = denominator != 0.0f ? 0.5f * (left - right) / denominator : 0.0f;
    return ((double) best + (double) offset) * sampleRate / size;
}
} // namespace vantles::test::measure
