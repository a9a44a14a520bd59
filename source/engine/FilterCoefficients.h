#pragma once

#include "engine/RoundedMaths.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vantles::engine
{
/** A cutoff held within 20 Hz and 0.45 of the filter's rate (the upper limit wins at rates below 44.4 Hz). */
inline float clampFilterCutoff (float hz, double sampleRate) noexcept
{
    return std::min (std::max (hz, 20.0f), static_cast<float> (0.45 * sampleRate));
}

/** The bilinear prewarp tan (pi fc / sr) of a one-pole at the clamped cutoff. */
inline float prewarpedCutoff (float hz, double sampleRate) noexcept
{
    const auto fc = clampFilterCutoff (hz, sampleRate);
    return roundedTan (3.141592653589793 * static_cast<double> (fc) / sampleRate);
}

/** The leak of the tb303's 30 Hz one-pole that tracks its low end. */
inline float tb303HighPassCoefficient (double sampleRate) noexcept
{
    return static_cast<float> (std::clamp (188.49556 / sampleRate, 0.0, 1.0));
}

/** The phase model's clamped cutoff and the coefficients of its six first-order allpasses. */
struct PhaseCoefficients
{
    float cutoff = 1000.0f;
    std::array<float, 6> allpass {};
};

/** Places the six allpass break frequencies geometrically from half to twice the clamped cutoff. */
inline PhaseCoefficients phaseAllpassCoefficients (float hz, double sampleRate) noexcept
{
    PhaseCoefficients result;
    result.cutoff = clampFilterCutoff (hz, sampleRate);
    const auto halfCutoff = 0.5f * result.cutoff;

    // Above 2 Hz the ratio is exactly 4, whose fifth root (4^0.2 as a float) need not be taken every sample.
    constexpr auto fifthRootOfFour = 1.3195079f;
    const auto ratio = 2.0f * result.cutoff / std::max (1.0f, halfCutoff);
    const auto base = ratio == 4.0f ? fifthRootOfFour : std::pow (ratio, 0.2f);

    auto breakFrequency = halfCutoff;

    for (auto& a : result.allpass)
    {
        const auto t = prewarpedCutoff (breakFrequency, sampleRate);
        a = (1.0f - t) / (1.0f + t);
        breakFrequency *= base;
    }

    return result;
}

/** The coefficients that one cutoff gives at one filter rate. Each model's share is computed on its first request,
    so the filter stages that run at this rate can share one computation per sample. */
class CutoffCoefficients
{
public:
    CutoffCoefficients (float hz, double sampleRate) noexcept : hertz (hz), rate (sampleRate) {}

    float getHertz() const noexcept { return hertz; }
    double getSampleRate() const noexcept { return rate; }

    /** The prewarp g shared by the moog, tb303 and steiner ladders. */
    float getLadderPrewarp() noexcept
    {
        if (! hasLadder)
        {
            ladder = prewarpedCutoff (hertz, rate);
            hasLadder = true;
        }

        return ladder;
    }

    const PhaseCoefficients& getPhase() noexcept
    {
        if (! hasPhase)
        {
            phase = phaseAllpassCoefficients (hertz, rate);
            hasPhase = true;
        }

        return phase;
    }

private:
    float hertz;
    double rate;
    float ladder = 0.0f;
    PhaseCoefficients phase;
    bool hasLadder = false;
    bool hasPhase = false;
};
} // namespace vantles::engine
