/*
 * Returns the sub oscillator's sample at the current phase, a sine or phase-distortion waveform,
 * then advances the phase.
 */
#include "engine/SubOscillator.h"

#include "engine/PdWaveform.h"

#include <cmath>

namespace vantles::engine
{
float SubOscillator::nextSample() noexcept
{
    const auto value = pdMode != 0 ? pdWaveform (wave, phase, dcwAmount, 16.0f) : std::sin (6.2831855f * phase);

    phase += increment;

    // Subtracting the floor wraps even a multi-turn step, e.g. 2.3 to 0.3.
    if (phase >= 1.0f)
        phase -= std::floor (phase);

    return value;
}
} // namespace vantles::engine
