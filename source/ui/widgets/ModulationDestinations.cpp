/*
 * Maps a parameter id to its modulation destination index by a linear search of a fixed table. Ids
 * not listed give 0.
 */
#include "ui/widgets/ModulationDestinations.h"

#include <array>
#include <utility>

namespace vantles::ui::widgets
{
int destinationIndexForParameter (const juce::String& paramId)
{
    static constexpr std::array<std::pair<const char*, int>, 20> destinations{{
        {"filterCutoff", 1},     {"drive", 2},           {"osc1DcwDepth", 4},
        {"osc2DcwDepth", 5},     {"subLevel", 6},        {"osc1Level", 8},
        {"osc2Level", 9},        {"osc2Detune", 10},     {"osc2DetuneHz", 11},
        {"osc2PhaseOffset", 12}, {"subDcwDepth", 13},    {"filterReso", 14},
        {"filterEnvAmount", 15}, {"oscDrift", 16},       {"lfo1Rate", 17},
        {"lfo1Depth", 18},       {"outputGain", 19},     {"noiseLevel", 20},
        {"osc1PulseWidth", 21},  {"osc2PulseWidth", 22},
    }};

    // The comparison is exact and case-sensitive, and the first matching entry wins. Indices 3 and
    // 7 have no entry.
    for (const auto& [id, index] : destinations)
        if (paramId == id)
            return index;

    return 0;
}
} // namespace vantles::ui::widgets
