#include "ui/widgets/KnobWiring.h"

#include "ui/widgets/ModulationSlots.h"
#include "ui/widgets/ModulationSources.h"
#include "ui/widgets/ParameterValues.h"
#include "ui/widgets/RoutingWatch.h"

namespace vantles::ui::matrix
{
void wireKnob (widgets::KnobWidget& knob, VantlesAudioProcessor& processor, const juce::String& paramId,
               int destination)
{
    auto& state = processor.apvts;

    // Each ring callback looks the slot up afresh: the matrix may have changed since the last call.
    auto routedAmount = [&state, destination]
    { return amountParameter (state, slotForDestination (state, destination)); };

    auto assign = [&state, destination] (int source) { return assignSource (state, source, destination); };

    knob.enableSourceDrops();
    knob.setModulated (slotForDestination (state, destination) > 0);
    knob.setSourceDropHandler (assign);
    knob.setModulateFrom (sourceMenuLabels(), assign);
    knob.setModulationInfo ([&state, destination] { return describeModulation (state, destination); },
                            [&state, destination] { clearDestination (state, destination); });

    knob.setModulationEditing (
        [routedAmount]
        {
            auto* parameter = routedAmount();
            return parameter != nullptr ? widgets::parameterValues::plainValue (*parameter) : 0.0f;
        },
        [routedAmount]
        {
            if (auto* parameter = routedAmount())
                parameter->beginChangeGesture();
        },
        [routedAmount] (float amount)
        {
            if (auto* parameter = routedAmount())
                parameter->setValueNotifyingHost (
                    widgets::parameterValues::normalisedValue (*parameter, juce::jlimit (-1.0f, 1.0f, amount)));
        },
        [routedAmount]
        {
            if (auto* parameter = routedAmount())
                parameter->endChangeGesture();
        });

    knob.setMidiLearnHandler (
        [&processor, &knob, paramId]
        {
            if (processor.findParameterIndex (paramId) >= 0 && processor.isLearning (paramId))
            {
                processor.cancelLearn();
                knob.setLearning (false);
            }
            else
            {
                processor.beginLearn (paramId);
                knob.setLearning (true);
            }

            knob.repaint();
        });

    knob.setLearnPendingQuery ([&processor, paramId] { return processor.isLearning (paramId); });

    // Presets, automation and the matrix's own rows change routings too: the ring and its amount follow them, and
    // changes to other destinations' routings leave the knob alone.
    knob.followModulation (std::make_unique<RoutingWatch> (
        state, destination, [&knob] (const Routing& routing) { knob.setModulated (routing.slot > 0); }));

    knob.setRevealHandler (
        [destination]
        {
            if (auto& reveal = revealHook())
                reveal (destination);
        });
}
} // namespace vantles::ui::matrix
