#pragma once

#include "engine/ModulationMatrix.h"

#include <array>

namespace vantles::engine
{
/** The parts of a host sample's control values that the control step brings up to date one at a time, each from its
    own smoothers and matrix destinations, so that a sample where only some inputs move recomputes only what they
    reach. Bits of a set of groups. */
enum ControlGroup : unsigned
{
    pitchGroup = 1u << 0,  // the oscillators' frequencies and the sub's increment
    shapeGroup = 1u << 1,  // DCW depths, drift, the sub's DCW and the pulse widths
    levelsGroup = 1u << 2, // the oscillator and sub gains
    driveGroup = 1u << 3,  // drive gain, make-up and mix
    filterGroup = 1u << 4, // cutoff, resonance and filter mix
    outputGroup = 1u << 5, // the output level
    noiseGroup = 1u << 6,  // the noise gains before and after the filter
    allControlGroups = (1u << 7) - 1
};

/** The group each matrix destination moves. "amp" moves none: the gain takes its multiplier anew every sample; nor do
    the destinations the matrix keeps for later ("osc2 phase", "lfo1 rate", "lfo1 depth"). */
inline constexpr std::array<unsigned, numModDestinations> controlGroupOfDestination {
    0u,          // off
    filterGroup, // cutoff
    driveGroup,  // drive
    0u,          // amp
    shapeGroup,  // osc1 dcw
    shapeGroup,  // osc2 dcw
    levelsGroup, // sub level
    pitchGroup,  // pitch
    levelsGroup, // osc1 level
    levelsGroup, // osc2 level
    pitchGroup,  // osc2 detune
    pitchGroup,  // osc2 detune hz
    0u,          // osc2 phase
    shapeGroup,  // sub dcw
    filterGroup, // resonance
    filterGroup, // filter env
    shapeGroup,  // drift
    0u,          // lfo1 rate
    0u,          // lfo1 depth
    outputGroup, // output
    noiseGroup,  // noise level
    shapeGroup,  // osc1 pw
    shapeGroup   // osc2 pw
};

static_assert (controlGroupOfDestination[static_cast<size_t> (ModDestination::output)] == outputGroup);
static_assert (controlGroupOfDestination[static_cast<size_t> (ModDestination::osc2PulseWidth)] == shapeGroup);
} // namespace vantles::engine
