/*
 * Evaluates the phase-distortion waveforms one value at a time, per lane, and over whole runs of
 * samples, and measures how loud each waveform is. Every waveform except pwm bends the phase into
 * turns (turnsOf), takes a cosine of those turns, and reshapes it with a window over the cycle
 * (shapedCosine); pwm is a plain ±1 square here. The run functions forward to one of two compiled
 * copies of the same loop bodies: a baseline copy, or a wide copy where the build has one and the
 * processor reports AVX2. That choice is fixed once, while the library's statics initialise.
 * waveNormalisationGains builds its per-wave table on first use from each waveform's RMS at full
 * amount.
 */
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
    constexpr int numWaveforms = 9;
    constexpr int pwmWave = 8;
    // Points per cycle that rmsOverOneCycle samples, at t = i / 4096.
    constexpr int gainTableSize = 4096;

    // Keeps the part above the floor, so negative inputs wrap upwards: -0.25 gives 0.75.
    template <typename Value>
    Value frac (Value x) noexcept
    {
        return x - floorLanes (x);
    }

    template <typename Value>
    Value constant (float x) noexcept
    {
        return Value {} + x;
    }

    // Runs the phase at 1/(2d) of its speed up to p = d (where it reaches 0.5), then linearly on to 1.
    template <typename Value>
    Value bentPhase (Value p, Value d) noexcept
    {
        // The minimum takes the first term for p below d and the second above it. At d = 0.5 both
        // terms are zero and p comes back unbent. With d = 0.25, p = 0.25 gives 0.25 + 0.25 = 0.5,
        // and p = 1 gives 1.
        return p + minimum ((0.5f - d) / d * p, (0.5f - d) / (1.0f - d) * (1.0f - p));
    }

    template <typename Value>
    Value resonantFactor (Value amount, float resonance) noexcept
    {
        // 1 + 15a for resonance 16, so a = 1 gives 16. The maximum keeps the factor at least 1
        // when resonance is below 1.
        return maximum (1.0f + (resonance - 1.0f) * amount, constant<Value> (1.0f));
    }

    // The square's hold point a^0.25, taken in double precision as two square roots.
    float fourthRoot (float a) noexcept
    {
        return static_cast<float> (std::sqrt (std::sqrt (static_cast<double> (a))));
    }

    Lanes fourthRoot (Lanes a) noexcept
    {
        // Only the leftLane and rightLane values go through the scalar root; stereo builds the
        // result from those two.
        return stereo (fourthRoot (a[leftLane]), fourthRoot (a[rightLane]));
    }

    WideLanes fourthRoot (WideLanes a) noexcept
    {
        WideLanes root;

        // Each float of the wide vector goes through the scalar root in turn.
        for (int i = 0; i < static_cast<int> (sizeof (WideLanes) / sizeof (float)); ++i)
            root[i] = fourthRoot (a[i]);

        return root;
    }

    bool waveHasCosine (int wave) noexcept
    {
        // Waves 0 to 7; pwm (8) and out-of-range waves have no cosine.
        return wave >= 0 && wave < 8;
    }

    // Each waveform but "pwm" is a cosine: of a bent phase, in turns (below), then shaped (shapedCosine).
    template <typename Value>
    Value turnsOf (int wave, Value phase, Value amount, float resonance) noexcept
    {
        // Clamped once here, so each case's own clamps only bound its bend.
        const auto a = clampLanes (amount, constant<Value> (0.0f), constant<Value> (1.0f));
        const auto p = phase;

        switch (wave)
        {
            case 0: // saw; undistorted, its bent phase is the phase itself
                // bentPhase at a = 0 would also give p (d = 0.5), so this only skips arithmetic.
                // It does so only when every lane is zero.
                if (allOf (a == 0.0f))
                    return p;

                // a = 1 gives d = 0.01, so the bent phase reaches 0.5 by p = 0.01.
                return bentPhase (p, clampLanes (0.5f - 0.5f * a, constant<Value> (0.01f), constant<Value> (0.5f)));

            case 1: // square
            {
                // The 0.999 cap keeps o / (1 - o) finite.
                const auto o = clampLanes (fourthRoot (a), constant<Value> (0.0f), constant<Value> (0.999f));
                // s sweeps 0 to 1 once per half cycle: p = 0.25 and p = 0.75 both give 0.5.
                const auto s = frac (2.0f * p + 1.0f);
                // Zero while s <= o, then (s - o) / (1 - o). With o = 0.5, s = 0.75 gives 0.5.
                const auto bent = s - minimum (o / (1.0f - o) * (1.0f - s), s);
                // The first half cycle covers turns 0 to 0.5 and the second 0.5 to 1, so the
                // cosine holds at each extreme before it moves.
                return 0.5f * (bent + select (p >= 0.5f, constant<Value> (1.0f), Value {}));
            }

            case 2: // pulse
            {
                const auto t = clampLanes (a, constant<Value> (0.0f), constant<Value> (0.99f));
                // Zero up to p = t, then (p - t) / (1 - t); the 0.99 cap keeps the ratio finite.
                return p - minimum (t / (1.0f - t) * (1.0f - p), p);
            }

            case 3: // sinepulse
                // Doubled, so the bent phase runs two turns per cycle; a = 1 gives d = 0.01.
                return 2.0f * bentPhase (p, clampLanes (0.5f - 0.49f * a, constant<Value> (0.01f), constant<Value> (0.5f)));

            case 4: // halfsine
            {
                const auto w = clampLanes (0.5f - 0.5f * a, constant<Value> (0.01f), constant<Value> (0.5f));
                // The second half runs at 0.5 / w speed and stops at one turn. With a = 0.5, w =
                // 0.25 and the turn completes at p = 0.75.
                return select (p < 0.5f, p, minimum (0.5f + (p - 0.5f) * 0.5f / w, constant<Value> (1.0f)));
            }

            case 5: // ressaw
            case 6: // restriangle
                // At factor 16 the cosine runs 16 cycles per phase cycle; frac keeps the turns in
                // 0..1.
                return frac (resonantFactor (a, resonance) * p);

            case 7: // restrapezoid: a sine, a quarter turn behind the cosine
                // cos(2π(x - 0.25)) equals sin(2πx).
                return frac (resonantFactor (a, resonance) * p) - 0.25f;

            default:
                return Value {};
        }
    }

    template <typename Value>
    Value shapedCosine (int wave, Value c, Value p) noexcept
    {
        switch (wave)
        {
            // The cosine's dip, 0.5 - 0.5c (0..1), is scaled by 2(1 - p), so later cycles dip
            // less. At p = 0, c = -1 this gives -1; at p = 1 it gives 1.
            case 5: return 1.0f - (0.5f - 0.5f * c) * 2.0f * (1.0f - p);
            // A triangle window, 0 at the cycle's ends and 1 at p = 0.5, times the cosine mapped
            // into 0..1, then spread to -1..1.
            case 6: return 2.0f * select (p < 0.5f, 2.0f * p, 2.0f - 2.0f * p) * (0.5f * c + 0.5f) - 1.0f;
            // Full height through the first half, fading linearly to 0 at p = 1.
            case 7: return c * minimum (2.0f * (1.0f - p), constant<Value> (1.0f));
            default: return c;
        }
    }

    template <typename Value>
    Value waveAt (int wave, Value phase, Value amount, float resonance) noexcept
    {
        // Ignores amount and resonance, and its width is fixed at 0.5.
        if (wave == pwmWave) // naive here: the oscillator band-limits its own pulse
            return select (phase < 0.5f, constant<Value> (1.0f), constant<Value> (-1.0f));

        // Out-of-range waves are silent.
        if (! waveHasCosine (wave))
            return Value {};

        // The phase is passed again because the shaping windows follow the unbent cycle.
        return shapedCosine (wave, fastCosOfTurns (turnsOf (wave, phase, amount, resonance)), phase);
    }

    template <typename Shape> float rmsOverOneCycle (Shape&& shape) noexcept
    {
        // Summed in double so 4096 squares lose little precision.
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
    // Thin wrappers that instantiate waveAt for one value and for a pair in lanes.
    return waveAt (wave, phase, amount, resonance);
}

Lanes pdWaveform (int wave, Lanes phase, Lanes amount, float resonance) noexcept
{
    return waveAt (wave, phase, amount, resonance);
}

namespace
{
    // The run kernels' bodies, inlined into each compiled copy below.
    void waveformRunBody (int wave, const float* phase, const float* amount, float resonance, float* out, int count) noexcept
    {
        // The lambda takes its Value type from the lanes argument that forEachInRun passes, so one
        // body serves each width it uses.
        forEachInRun (count, [=] (int i, auto lanes)
        {
            using Value = decltype (lanes);
            storeLanes (out + i, waveAt (wave, loadLanes<Value> (phase + i), loadLanes<Value> (amount + i), resonance));
        });
    }

    void sineOfTurnsRunBody (const float* phase, float* out, int count) noexcept
    {
        forEachInRun (count, [=] (int i, auto lanes)
        {
            using Value = decltype (lanes);
            storeLanes (out + i, fastSinOfTurns (loadLanes<Value> (phase + i)));
        });
    }

    void bandLimitedPulseRunBody (const float* phase, const float* increment, const float* pulseWidth, float* out, int count) noexcept
    {
        forEachInRun (count, [=] (int i, auto lanes)
        {
            using Value = decltype (lanes);
            storeLanes (out + i, bandLimitedPulse (loadLanes<Value> (phase + i), loadLanes<Value> (increment + i),
                                                   loadLanes<Value> (pulseWidth + i)));
        });
    }

    VANTLES_BASELINE_COPY void baselineWaveformRun (int wave, const float* phase, const float* amount, float resonance,
                                                    float* out, int count) noexcept
    {
        waveformRunBody (wave, phase, amount, resonance, out, count);
    }

    VANTLES_BASELINE_COPY void baselineSineOfTurnsRun (const float* phase, float* out, int count) noexcept
    {
        sineOfTurnsRunBody (phase, out, count);
    }

    VANTLES_BASELINE_COPY void baselineBandLimitedPulseRun (const float* phase, const float* increment,
                                                            const float* pulseWidth, float* out, int count) noexcept
    {
        bandLimitedPulseRunBody (phase, increment, pulseWidth, out, count);
    }

    // Order matches the members called below: waveform, sineOfTurns, bandLimitedPulse.
    constexpr RunKernels baselineKernels { baselineWaveformRun, baselineSineOfTurnsRun, baselineBandLimitedPulseRun };

#if VANTLES_HAS_WIDE_COPIES
    VANTLES_WIDE_COPY void wideWaveformRun (int wave, const float* phase, const float* amount, float resonance, float* out,
                                            int count) noexcept
    {
        waveformRunBody (wave, phase, amount, resonance, out, count);
    }

    VANTLES_WIDE_COPY void wideSineOfTurnsRun (const float* phase, float* out, int count) noexcept
    {
        sineOfTurnsRunBody (phase, out, count);
    }

    VANTLES_WIDE_COPY void wideBandLimitedPulseRun (const float* phase, const float* increment, const float* pulseWidth,
                                                    float* out, int count) noexcept
    {
        bandLimitedPulseRunBody (phase, increment, pulseWidth, out, count);
    }

    constexpr RunKernels wideKernels { wideWaveformRun, wideSineOfTurnsRun, wideBandLimitedPulseRun };

    const RunKernels* findWideKernels() noexcept
    {
        // Static initialisers may run before the library has read the processor's features.
        __builtin_cpu_init();
        // Null where AVX2 is missing, which falls through to the baseline copies.
        return __builtin_cpu_supports ("avx2") ? &wideKernels : nullptr;
    }

    const RunKernels* const availableWideKernels = findWideKernels();
#else
    // Without wide copies in the build, the baseline copies are the only choice.
    const RunKernels* const availableWideKernels = nullptr;
#endif

    // Chosen once, when the library loads: the audio thread only reads it.
    const RunKernels& kernels = availableWideKernels != nullptr ? *availableWideKernels : baselineKernels;
} // namespace

// The baseline copies whatever the processor supports.
const RunKernels& baselineRunKernels() noexcept
{
    return baselineKernels;
}

// Null where the wide copies are not built or the processor lacks AVX2.
const RunKernels* wideRunKernels() noexcept
{
    return availableWideKernels;
}

void pdWaveformRun (int wave, const float* phase, const float* amount, float resonance, float* out, int count) noexcept
{
    kernels.waveform (wave, phase, amount, resonance, out, count);
}

void sineOfTurnsRun (const float* phase, float* out, int count) noexcept
{
    kernels.sineOfTurns (phase, out, count);
}

void bandLimitedPulseRun (const float* phase, const float* increment, const float* pulseWidth, float* out, int count) noexcept
{
    kernels.bandLimitedPulse (phase, increment, pulseWidth, out, count);
}

const float* waveNormalisationGains() noexcept
{
    // The reference writes out bentPhase at d = 0.01: 49 = (0.5 - 0.01) / 0.01 and 0.4949495 =
    // 0.49 / 0.99. It uses std::cos rather than the fast cosine. The table is built once, on the
    // first call.
    static const auto gains = []
    {
        // The fully distorted saw is the loudness every waveform is matched to.
        const auto reference = rmsOverOneCycle (
            [] (float t) { return std::cos (twoPi * (t + std::min ((1.0f - t) * 0.4949495f, 49.000004f * t))); });

        std::array<float, numWaveforms> table{};

        for (int wave = 0; wave < numWaveforms; ++wave)
        {
            // Amount 1 and resonance 16, the resonance the oscillator passes. pwm's naive square
            // has RMS 1.
            const auto rms = rmsOverOneCycle ([wave] (float t) { return pdWaveform (wave, t, 1.0f, 16.0f); });
            // A waveform with almost no RMS keeps gain 1 instead of dividing by nearly zero.
            table[static_cast<std::size_t> (wave)] = rms > 0.000001f ? reference / rms : 1.0f;
        }

        return table;
    }();

    // Nine gains indexed by wave, valid for the rest of the program.
    return gains.data();
}
} // namespace vantles::engine
