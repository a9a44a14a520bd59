/*
 * Reads and writes the modulation slots purely through the state's parameters, building each id
 * from a stem, the slot number and a suffix. The readers report -1, 0 or an empty result when a
 * parameter is missing, and the writers skip missing parameters. Writes go through
 * parameterValues::setAsGesture after plain amounts or choice indices are converted to normalised
 * values.
 */
#include "ui/widgets/ModulationSlots.h"

#include "ui/widgets/ModulationSources.h"
#include "ui/widgets/ParameterValues.h"

namespace vantles::ui::matrix
{
namespace
{
    juce::String slotParameterId (const char* stem, int slot, const char* suffix)
    {
        // Slot 2 with "mod" and "Source" gives "mod2Source".
        return juce::String (stem) + juce::String (slot) + suffix;
    }

    juce::AudioParameterChoice* choiceParameter (juce::AudioProcessorValueTreeState& state, const juce::String& paramId)
    {
        // Null both when the id is unknown and when the parameter is not a choice parameter.
        return dynamic_cast<juce::AudioParameterChoice*> (state.getParameter (paramId));
    }

    void writeAmount (juce::AudioProcessorValueTreeState& state, int slot, float amount)
    {
        // amount is a plain value and is converted to the parameter's normalised range before the
        // gesture write.
        if (auto* parameter = amountParameter (state, slot))
            widgets::parameterValues::setAsGesture (*parameter,
                                                    widgets::parameterValues::normalisedValue (*parameter, amount));
    }
} // namespace

juce::String sourceParameterId (int slot)
{
    return slotParameterId ("mod", slot, "Source");
}

juce::String destinationParameterId (int slot)
{
    return slotParameterId ("mod", slot, "Dest");
}

juce::String amountParameterId (int slot)
{
    return slotParameterId ("mod", slot, "Amount");
}

juce::String curveParameterId (int slot)
{
    return slotParameterId ("matrix", slot, "Curve");
}

// -1 never matches an index, so an absent parameter matches no routing.
int choiceIndex (juce::AudioProcessorValueTreeState& state, const juce::String& paramId)
{
    if (auto* choice = choiceParameter (state, paramId))
        return choice->getIndex();

    return -1;
}

int slotForDestination (juce::AudioProcessorValueTreeState& state, int destination)
{
    // A slot aimed at the destination with its source off (0) or absent (-1) is skipped, and the
    // lowest-numbered match wins.
    for (auto slot = 1; slot <= numSlots; ++slot)
        if (choiceIndex (state, destinationParameterId (slot)) == destination
            && choiceIndex (state, sourceParameterId (slot)) > 0)
            return slot;

    return 0;
}

Routing routingTo (juce::AudioProcessorValueTreeState& state, int destination)
{
    const auto slot = slotForDestination (state, destination);

    // Slot 0 means no routing, and the default Routing is all zero.
    if (slot == 0)
        return {};

    auto* amount = amountParameter (state, slot);
    return { slot, choiceIndex (state, sourceParameterId (slot)),
             amount != nullptr ? widgets::parameterValues::plainValue (*amount) : 0.0f };
}

juce::RangedAudioParameter* amountParameter (juce::AudioProcessorValueTreeState& state, int slot)
{
    // Slot 0 is the no-routing result of slotForDestination, so it maps to no parameter.
    return slot > 0 ? state.getParameter (amountParameterId (slot)) : nullptr;
}

void setChoiceIndex (juce::AudioProcessorValueTreeState& state, const juce::String& paramId, int index)
{
    auto* choice = choiceParameter (state, paramId);

    if (choice == nullptr || choice->choices.size() < 2)
        return;

    // Choice indices map evenly onto 0..1: with 8 choices, index 3 writes 3 / 7 ≈ 0.429. Requiring
    // two or more choices keeps the divisor above zero.
    widgets::parameterValues::setAsGesture (*choice, (float) index / (float) (choice->choices.size() - 1));
}

void ensureSlotAmount (juce::AudioProcessorValueTreeState& state, int slot)
{
    auto* parameter = amountParameter (state, slot);
    const auto amount = parameter != nullptr ? widgets::parameterValues::plainValue (*parameter) : 0.0f;

    // An amount of 0.0005 is replaced by 0.35, while -0.2 is kept, as is any amount whose
    // magnitude is 0.001 or more.
    if (std::abs (amount) < silentAmountThreshold)
        writeAmount (state, slot, defaultModulationAmount);
}

bool assignSource (juce::AudioProcessorValueTreeState& state, int source, int destination)
{
    if (source < 1 || destination < 1)
        return false;

    // A slot already aimed at the destination takes the new source, whatever it held.
    for (auto slot = 1; slot <= numSlots; ++slot)
    {
        // This slot keeps its own amount unless that amount is silent, and its curve is left
        // alone.
        if (choiceIndex (state, destinationParameterId (slot)) == destination)
        {
            setChoiceIndex (state, sourceParameterId (slot), source);
            ensureSlotAmount (state, slot);
            return true;
        }
    }

    // A slot whose source parameter is absent reads -1 here, so it is never taken.
    for (auto slot = 1; slot <= numSlots; ++slot)
    {
        if (choiceIndex (state, sourceParameterId (slot)) == 0)
        {
            setChoiceIndex (state, sourceParameterId (slot), source);
            setChoiceIndex (state, destinationParameterId (slot), destination);
            // A taken slot always restarts at the default amount, whatever it held before, and its
            // curve is not written.
            writeAmount (state, slot, defaultModulationAmount);
            return true;
        }
    }

    return false;
}

void clearSlot (juce::AudioProcessorValueTreeState& state, int slot)
{
    // The destination stays as it was, so a later assignSource to the same destination finds this
    // slot in its first loop.
    setChoiceIndex (state, sourceParameterId (slot), 0);
    writeAmount (state, slot, 0.0f);
}

void clearDestination (juce::AudioProcessorValueTreeState& state, int destination)
{
    // Clears every slot aimed at the destination, not only the first, including slots whose source
    // is already off.
    for (auto slot = 1; slot <= numSlots; ++slot)
        if (choiceIndex (state, destinationParameterId (slot)) == destination)
            clearSlot (state, slot);
}

juce::String describeModulation (juce::AudioProcessorValueTreeState& state, int destination)
{
    for (auto slot = 1; slot <= numSlots; ++slot)
    {
        auto* destinationChoice = choiceParameter (state, destinationParameterId (slot));
        auto* sourceChoice = choiceParameter (state, sourceParameterId (slot));

        if (destinationChoice == nullptr || sourceChoice == nullptr || destinationChoice->getIndex() != destination)
            continue;

        const auto source = sourceChoice->getIndex();

        // Sources outside 1..7 are skipped, and the search moves on to the next slot.
        if (source < 1 || source > 7)
            continue;

        const auto* raw = state.getRawParameterValue (amountParameterId (slot));
        // The raw plain amount times 100, rounded: 0.35 shows as +35 %, -0.2 as -20 % and 0 as +0
        // %.
        const auto percent = juce::roundToInt ((raw != nullptr ? raw->load() : 0.0f) * 100.0f);

        return "Modulating: " + sourceMenuLabels()[source - 1] + juce::String::fromUTF8 (" \xc2\xb7 ")
               + (percent >= 0 ? "+" : "") + juce::String (percent) + " %";
    }

    return {};
}
} // namespace vantles::ui::matrix
