#include "engine/PdWaveform.h"

#include "engine/FastMaths.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vantles::engine
{
namespace
{
    constexpr float twoPi = 6.2831855f;
    constexpr float pi = 3.1415927f;
    constexpr float fourPi = 12.566371f;
    constexpr int numWaveforms = 9;
    constexpr int gainTableSize = 4096;

    float frac (float x) noexcept
    {
        return x - std::floor (x);
    }

    // Runs the phase at 1/(2d) of its speed up to p = d (where it reaches 0.5), then linearly on to 1.
    float bentPhase (float p, float d) noexcept
    {
        return p + std::min ((0.5f - d) / d * p, (0.5f - d) / (1.0f - d) * (1.0f - p));
    }

    float resonantFactor (float amount, float resonance) noexcept
    {
        return std::max (1.0f + (resonance - 1.0f) * amount, 1.0f);
    }

    template <typename Shape> float rmsOverOneCycle (Shape&& shape) noexcept
    {
        double sum = 0.0;

        for (int i = 0; i < gainTableSize; ++i)
        {
            const auto v = static_cast<double> (shape (static_cast<float> (i) * (1.0f / gainTableSize)));
            sum += v * v;
        }

        return std::sqrt (static_cast<float> (sum * (1.0 / gainTableSize)));
    }
} // namespace

float pdWaveform (int wave, float phase, float amount, float resonance) noexcept
{
    const auto a = std::clamp (amount, 0.0f, 1.0f);
    const auto p = phase;

    switch (wave)
    {
        case 0: // saw
            return fastCos (twoPi * bentPhase (p, std::clamp (0.5f - 0.5f * a, 0.01f, 0.5f)));

        case 1: // square
        {
            const auto o = std::clamp (static_cast<float> (std::sqrt (std::sqrt (static_cast<double> (a)))), 0.0f, 0.999f);
            const auto s = frac (2.0f * p + 1.0f);
            const auto bent = s - std::min (o / (1.0f - o) * (1.0f - s), s);
            return fastCos (pi * (bent + (p >= 0.5f ? 1.0f : 0.0f)));
        }

        case 2: // pulse
        {
            const auto t = std::clamp (a, 0.0f, 0.99f);
            return fastCos (twoPi * (p - std::min (t / (1.0f - t) * (1.0f - p), p)));
        }

        case 3: // sinepulse
            return fastCos (fourPi * bentPhase (p, std::clamp (0.5f - 0.49f * a, 0.01f, 0.5f)));

        case 4: // halfsine
        {
            if (p < 0.5f)
                return fastCos (twoPi * p);

            const auto w = std::clamp (0.5f - 0.5f * a, 0.01f, 0.5f);
            return fastCos (twoPi * std::min (0.5f + (p - 0.5f) * 0.5f / w, 1.0f));
        }

        case 5: // ressaw
        {
            const auto c = fastCos (twoPi * frac (resonantFactor (a, resonance) * p));
            return 1.0f - (0.5f - 0.5f * c) * 2.0f * (1.0f - p);
        }

        case 6: // restriangle
        {
            const auto c = fastCos (twoPi * frac (resonantFactor (a, resonance) * p));
            const auto window = p < 0.5f ? 2.0f * p : 2.0f - 2.0f * p;
            return 2.0f * window * (0.5f * c + 0.5f) - 1.0f;
        }

        case 7: // restrapezoid
            return fastSin (twoPi * frac (resonantFactor (a, resonance) * p)) * std::min (2.0f * (1.0f - p), 1.0f);

        case 8: // pwm, naive here: the oscillator band-limits its own pulse
            return p < 0.5f ? 1.0f : -1.0f;

        default:
            return 0.0f;
    }
}

const float* waveNormalisationGains() noexcept
{
    static const auto gains = []
    {
        // The fully distorted saw is the loudness every waveform is matched to.
        const auto reference = rmsOverOneCycle (
            [] (float t) { return std::cos (twoPi * (t + std::min ((1.0f - t) * 0.4949495f, 49.000004f * t))); });

        std::array<float, numWaveforms> table{};

        for (int wave = 0; wave < numWaveforms; ++wave)
        {
            const auto rms = rmsOverOneCycle ([wave] (float t) { return pdWaveform (wave, t, 1.0f, 16.0f); });
            table[static_cast<std::size_t> (wave)] = rms > 0.000001f ? reference / rms : 1.0f;
        }

        return table;
    }();

    return gains.data();
}
} // namespace vantles::engine
