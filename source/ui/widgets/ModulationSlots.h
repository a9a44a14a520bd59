#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

/** Reading and writing the four modulation slots, which live entirely in the parameters "mod<i>Source",
    "mod<i>Dest", "mod<i>Amount" and "matrix<i>Curve". Every write is one complete host gesture; message thread only. */
namespace vantles::ui::matrix
{
/** Slots are numbered 1 to numSlots. */
inline constexpr int numSlots = 4;

/** The amount a newly taken or revived slot receives. */
inline constexpr float defaultModulationAmount = 0.35f;

/** Amounts of smaller magnitude count as silent. */
inline constexpr float silentAmountThreshold = 0.001f;

/** The identifiers of a slot's four parameters: "mod<slot>Source", "mod<slot>Dest", "mod<slot>Amount" and
    "matrix<slot>Curve". */
juce::String sourceParameterId (int slot);
juce::String destinationParameterId (int slot);
juce::String amountParameterId (int slot);
juce::String curveParameterId (int slot);

/** The index of a choice parameter; -1 when the state has no choice parameter of that identifier. */
int choiceIndex (juce::AudioProcessorValueTreeState& state, const juce::String& paramId);

/** The first slot 1 to 4 routing a source (index above 0) to the destination; 0 when none does. */
int slotForDestination (juce::AudioProcessorValueTreeState& state, int destination);

/** What the slots route to one destination, as the controls show it: the first slot routing a source to it (as
    slotForDestination finds it), that source and the slot's amount; all zero when no slot does. */
struct Routing
{
    int slot = 0;
    int source = 0;
    float amount = 0.0f;

    bool operator== (const Routing& other) const noexcept
    {
        return slot == other.slot && source == other.source && amount == other.amount;
    }
};

/** The routing to the destination as the slots hold it now. */
Routing routingTo (juce::AudioProcessorValueTreeState& state, int destination);

/** The amount parameter of a slot; null for slot 0 or below, or when the state has none. */
juce::RangedAudioParameter* amountParameter (juce::AudioProcessorValueTreeState& state, int slot);

/** Writes a choice index to a choice parameter of two or more choices; anything else is left alone. */
void setChoiceIndex (juce::AudioProcessorValueTreeState& state, const juce::String& paramId, int index);

/** Gives a silent slot the default amount. */
void ensureSlotAmount (juce::AudioProcessorValueTreeState& state, int slot);

/** Routes the source to the destination: the slot already aimed at the destination takes the source, else the first
    slot without a source takes the whole routing. True when a slot now carries it; false (nothing written) when
    either index is below 1 or every slot is busy. */
bool assignSource (juce::AudioProcessorValueTreeState& state, int source, int destination);

/** Empties a slot: source off and amount 0, each where the parameter exists; the destination and curve stay. */
void clearSlot (juce::AudioProcessorValueTreeState& state, int slot);

/** Removes every routing to the destination: source off and amount 0, the destination index stays. */
void clearDestination (juce::AudioProcessorValueTreeState& state, int destination);

/** "Modulating: <source> · <signed percent> %" for the first routing to the destination, or an empty string. */
juce::String describeModulation (juce::AudioProcessorValueTreeState& state, int destination);
} // namespace vantles::ui::matrix
