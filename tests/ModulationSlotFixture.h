#pragma once

#include "WidgetTestHelpers.h"
#include "ui/widgets/ModulationSlots.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace vantles::test
{
/** A processor in its default state (slot 1: velocity to amp at 0.5) with gesture counters on the sixteen slot
    parameters. */
class ModulationSlotFixture : public ::testing::Test
{
protected:
    ModulationSlotFixture()
    {
        for (auto slot = 1; slot <= ui::matrix::numSlots; ++slot)
            for (const auto& id : slotIds (slot))
                counters[id] = std::make_unique<GestureCount> (parameter (processor, id));
    }

    static juce::StringArray slotIds (int slot)
    {
        namespace matrix = ui::matrix;
        return { matrix::sourceParameterId (slot), matrix::destinationParameterId (slot),
                 matrix::amountParameterId (slot), matrix::curveParameterId (slot) };
    }

    /** Sets a slot as automation would and forgets the writes. */
    void setSlot (int slot, int source, int destination, float amount, int curve = 0)
    {
        const auto ids = slotIds (slot);
        setPlain (processor, ids[0], (float) source);
        setPlain (processor, ids[1], (float) destination);
        setPlain (processor, ids[2], amount);
        setPlain (processor, ids[3], (float) curve);
        resetCounts();
    }

    void resetCounts()
    {
        for (auto& [id, counter] : counters)
            counter->begins = counter->ends = counter->changes = counter->changesOutsideGesture = 0;
    }

    int source (int slot) { return juce::roundToInt (plain (processor, slotIds (slot)[0])); }
    int destination (int slot) { return juce::roundToInt (plain (processor, slotIds (slot)[1])); }
    float amount (int slot) { return plain (processor, slotIds (slot)[2]); }
    int curve (int slot) { return juce::roundToInt (plain (processor, slotIds (slot)[3])); }

    /** The parameters that saw a gesture, sorted, each of which must be exactly one complete gesture. */
    juce::StringArray written()
    {
        juce::StringArray ids;

        for (auto& [id, counter] : counters)
        {
            if (counter->begins + counter->ends + counter->changes == 0)
                continue;

            EXPECT_TRUE (counter->isOneGesture()) << id;
            ids.add (id);
        }

        ids.sort (false);
        return ids;
    }

    VantlesAudioProcessor processor;
    juce::AudioProcessorValueTreeState& state = processor.apvts;
    std::map<juce::String, std::unique_ptr<GestureCount>> counters;
};
} // namespace vantles::test
