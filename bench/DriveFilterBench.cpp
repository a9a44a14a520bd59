// Times the engine's per-sample drive and filter work at 48 kHz with 2x oversampling: every host sample sets the
// cutoff and resonance of four filter stages (primary and secondary pairs) and runs a drive and a filter stage per
// side twice. Prints the real-time factor of this share of the voice for each filter model, with the cutoff set per
// stage and with one shared set of coefficients, and a checksum showing that both give the same sound.

#include "engine/DriveStage.h"
#include "engine/FilterStage.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace
{
using vantles::engine::CutoffCoefficients;
using vantles::engine::DriveStage;
using vantles::engine::FilterStage;

constexpr double hostRate = 48000.0;
constexpr double oversampledRate = 2.0 * hostRate;
constexpr int seconds = 20;
const char* const modelNames[] = { "moog", "tb303", "steiner", "phase" };

struct Result
{
    double realTimeFactor;
    double checksum;
};

Result run (int model, int driveMode, bool shareCoefficients)
{
    std::array<FilterStage, 4> filters;
    std::array<DriveStage, 2> drives;

    for (auto& filter : filters)
    {
        filter.prepare (oversampledRate);
        filter.jumpToModel (model);
    }

    for (auto& drive : drives)
    {
        drive.prepare (oversampledRate);
        drive.jumpToMode (driveMode);
        drive.gain = 4.0f;
    }

    const auto samples = static_cast<int> (seconds * hostRate);
    double checksum = 0.0;
    float phase = 0.0f;
    const auto start = std::chrono::steady_clock::now();

    for (int n = 0; n < samples; ++n)
    {
        // A slow sweep stands in for the filter envelope and the LFO.
        const auto hz = 200.0f * std::exp2 (5.0f * (0.5f + 0.5f * std::sin (static_cast<float> (n) * 1.0e-4f)));

        if (shareCoefficients)
        {
            CutoffCoefficients shared (hz, oversampledRate);

            for (auto& filter : filters)
                filter.setCutoff (shared);
        }
        else
        {
            for (auto& filter : filters)
                filter.setCutoff (hz);
        }

        for (auto& filter : filters)
            filter.setResonance (0.7f);

        for (int k = 0; k < 2; ++k)
        {
            phase += 110.0f / static_cast<float> (oversampledRate);
            phase -= std::floor (phase);
            const auto x = 2.0f * phase - 1.0f;
            const auto left = filters[0].process (drives[0].process (x));
            const auto right = filters[1].process (drives[1].process (-x));
            checksum += static_cast<double> (left) + static_cast<double> (right);
        }
    }

    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return { seconds / elapsed.count(), checksum };
}
} // namespace

int main()
{
    for (int model = 0; model < 4; ++model)
    {
        const auto own = run (model, 0, false);
        const auto shared = run (model, 0, true);
        std::printf ("%-8s cutoff per stage %7.0fx  shared %7.0fx  checksums %s\n", modelNames[model],
                     own.realTimeFactor, shared.realTimeFactor, own.checksum == shared.checksum ? "equal" : "DIFFER");
    }

    for (int mode = 0; mode < 3; ++mode)
        std::printf ("drive mode %d with moog, shared: %7.0fx\n", mode, run (0, mode, true).realTimeFactor);

    return 0;
}
