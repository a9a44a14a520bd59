/*
 * Reads and writes one choice parameter by id for a row of radio cells, and wires each cell's
 * click to report its own index.
 */
#include "ui/widgets/ChoiceCells.h"

#include "ui/widgets/ParameterValues.h"

namespace vantles::ui::widgets::choiceCells
{
namespace
{
    juce::AudioParameterChoice* findChoice (juce::AudioProcessorValueTreeState& state, const juce::String& paramId)
    {
        // Null both when the id is unknown and when it names a parameter that is not a choice.
        return dynamic_cast<juce::AudioParameterChoice*> (state.getParameter (paramId));
    }
} // namespace

int currentIndex (juce::AudioProcessorValueTreeState& state, const juce::String& paramId)
{
    const auto* choice = findChoice (state, paramId);
    return choice != nullptr ? choice->getIndex() : 0;
}

void select (juce::AudioProcessorValueTreeState& state, const juce::String& paramId, int index)
{
    auto* choice = findChoice (state, paramId);

    // Skipping an unchanged index means a click on the already lit cell makes no gesture.
    if (choice == nullptr || choice->getIndex() == index)
        return;

    parameterValues::setAsGesture (*choice, parameterValues::normalisedValue (*choice, (float) index));
}

void setUp (juce::Button& cell, int radioGroupId, int index, std::function<void (int)> onClick)
{
    cell.setRadioGroupId (radioGroupId);
    cell.setClickingTogglesState (true);
    // The index is captured by value, so each cell reports its own index through the shared
    // callback.
    cell.onClick = [index, onClick = std::move (onClick)] { onClick (index); };
}
} // namespace vantles::ui::widgets::choiceCells
