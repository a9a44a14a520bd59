/*
 * Checks the mapping from a parameter id to its position in the modulation destination list. Each
 * mapped index is cross-checked against the processor's destination choice names, so the two lists
 * cannot drift apart. Ids that are not destinations map to 0.
 */
#include "ui/widgets/ModulationDestinations.h"
#include "processor/ChoiceLists.h"

#include <gtest/gtest.h>

using vantles::ui::widgets::destinationIndexForParameter;

TEST (ModulationDestinations, EachDestinationParameterGivesItsIndexInTheDestinationList)
{
    struct Case
    {
        const char* paramId;
        int index;
        const char* destination;
    };

    // Indexes 0, 3 and 7 have no parameter here; every other index from 1 to 22 has exactly one.
    const Case cases[] = {
        {"filterCutoff", 1, "cutoff"},          {"drive", 2, "drive"},
        {"osc1DcwDepth", 4, "osc1 dcw"},        {"osc2DcwDepth", 5, "osc2 dcw"},
        {"subLevel", 6, "sub level"},           {"osc1Level", 8, "osc1 level"},
        {"osc2Level", 9, "osc2 level"},         {"osc2Detune", 10, "osc2 detune"},
        {"osc2DetuneHz", 11, "osc2 detune hz"}, {"osc2PhaseOffset", 12, "osc2 phase"},
        {"subDcwDepth", 13, "sub dcw"},         {"filterReso", 14, "resonance"},
        {"filterEnvAmount", 15, "filter env"},  {"oscDrift", 16, "drift"},
        {"lfo1Rate", 17, "lfo1 rate"},          {"lfo1Depth", 18, "lfo1 depth"},
        {"outputGain", 19, "output"},           {"noiseLevel", 20, "noise level"},
        {"osc1PulseWidth", 21, "osc1 pw"},      {"osc2PulseWidth", 22, "osc2 pw"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.paramId);
        EXPECT_EQ (destinationIndexForParameter (c.paramId), c.index);
        // Confirms the index points at the expected name in the shared choice list, not only at a
        // number.
        EXPECT_EQ (vantles::modDestinationChoices[c.index], c.destination);
    }
}

TEST (ModulationDestinations, OtherParametersAreNoDestination)
{
    // Matching is exact and case sensitive. Destination names such as "amp" and "pitch", a
    // mis-cased id, a longer id that starts with "drive", and the empty string all give 0.
    for (const auto* id : {"", "ampAttack", "osc1Wave", "mod1Amount", "FilterCutoff", "amp", "pitch", "driveGain"})
    {
        SCOPED_TRACE (id);
        EXPECT_EQ (destinationIndexForParameter (id), 0);
    }
}
