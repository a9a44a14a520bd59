#pragma once

#include <array>
#include <cmath>

namespace vantles::engine
{
/** Matrix sources, by the choice index of "mod1Source" to "mod4Source". */
enum class ModSource
{
    off,
    velocity,
    key,
    modWheel,
    aftertouch,
    lfo1,
    dcw1Envelope,
    dcw2Envelope
};

/** Matrix destinations, by the choice index of "mod1Dest" to "mod4Dest". */
enum class ModDestination
{
    off,
    cutoff,
    drive,
    amp,
    osc1Dcw,
    osc2Dcw,
    subLevel,
    pitch,
    osc1Level,
    osc2Level,
    osc2Detune,
    osc2DetuneHz,
    osc2Phase,
    subDcw,
    resonance,
    filterEnv,
    drift,
    lfo1Rate,
    lfo1Depth,
    output,
    noiseLevel,
    osc1PulseWidth,
    osc2PulseWidth
};

inline constexpr int numModSources = 8;
inline constexpr int numModDestinations = 23;

/** Full-scale range of each destination in its own unit (semitones, dB, cents, Hz, degrees or plain);
    "amp" multiplies instead of adding, so its entry is unused. */
inline constexpr std::array<float, numModDestinations> modDestinationScales {
    0.0f, 48.0f, 24.0f, 0.0f, 1.0f, 1.0f, 60.0f, 48.0f, 60.0f, 60.0f, 100.0f, 20.0f,
    180.0f, 1.0f, 1.0f, 48.0f, 1.0f, 20.0f, 1.0f, 60.0f, 60.0f, 0.45f, 0.45f
};

static_assert (modDestinationScales[static_cast<size_t> (ModDestination::osc2Phase)] == 180.0f);
static_assert (modDestinationScales[static_cast<size_t> (ModDestination::osc2PulseWidth)] == 0.45f);

/** One slot of the modulation matrix. */
struct ModSlot
{
    int source = 0;
    int destination = 0;
    float amount = 0.0f;
    int curve = 0; // 0 "lin", 1 "exp"
};

/** What the matrix adds to each destination for one host sample, and the amplitude multiplier. */
struct ModulationSums
{
    float operator[] (ModDestination d) const noexcept { return sums[static_cast<size_t> (d)]; }

    std::array<float, numModDestinations> sums {};
    float ampMultiplier = 1.0f;
};

/** Whether a slot takes part: it has a source, a destination that exists and an amount. */
inline bool takesPart (const ModSlot& slot) noexcept
{
    return slot.source != 0 && slot.destination > 0 && slot.destination < numModDestinations && slot.amount != 0.0f;
}

/** The slots of a matrix that take part, in their order: picked once per block, so that the evaluation once per host
    sample visits only them. */
struct ActiveModSlots
{
    template <size_t numSlots>
    void pickFrom (const std::array<ModSlot, numSlots>& allSlots) noexcept
    {
        static_assert (numSlots <= maximumSlots);
        count = 0;

        for (const auto& slot : allSlots)
            if (takesPart (slot))
                slots[count++] = slot;
    }

    const ModSlot* begin() const noexcept { return slots.data(); }
    const ModSlot* end() const noexcept { return slots.data() + count; }

    static constexpr size_t maximumSlots = 4;
    std::array<ModSlot, maximumSlots> slots {};
    size_t count = 0;
};

/** Evaluates the slots that take part against the current source values (indexed by ModSource) into result. Only the
    slots' own destinations are cleared first: the others must already be 0, as after a default construction or an
    evaluation of the same slots. */
inline void evaluateModulation (const ActiveModSlots& slots, const std::array<float, numModSources>& sourceValues,
                                ModulationSums& result) noexcept
{
    result.ampMultiplier = 1.0f;

    for (const auto& slot : slots)
        result.sums[static_cast<size_t> (slot.destination)] = 0.0f;

    for (const auto& slot : slots)
    {
        auto s = (slot.source > 0 && slot.source < numModSources) ? sourceValues[static_cast<size_t> (slot.source)] : 0.0f;

        if (slot.curve == 1)
            s *= std::abs (s); // squared, keeping the sign

        const auto a = slot.amount;

        if (slot.destination == static_cast<int> (ModDestination::amp))
        {
            const auto depth = std::abs (a);
            result.ampMultiplier *= (1.0f - depth) + depth * (a >= 0.0f ? s : 1.0f - s);
        }
        else
        {
            const auto d = static_cast<size_t> (slot.destination);
            result.sums[d] += a * s * modDestinationScales[d];
        }
    }
}

/** Evaluates all the slots of a matrix, those that do not take part adding nothing. */
template <size_t numSlots>
ModulationSums evaluateModulation (const std::array<ModSlot, numSlots>& slots, const std::array<float, numModSources>& sourceValues) noexcept
{
    ActiveModSlots active;
    active.pickFrom (slots);
    ModulationSums result;
    evaluateModulation (active, sourceValues, result);
    return result;
}
} // namespace vantles::engine
