#include "ui/widgets/KnobWiring.h"

#include "ui/widgets/ModulationSlots.h"
#include "ui/widgets/ModulationSources.h"
#include "ui/widgets/ParameterValues.h"
#include "ui/widgets/RoutingWatch.h"

#include <memory>
#include <utility>

namespace vantles::ui::matrix
{
void wireKnob (widgets::KnobWidget& knob, VantlesAudioProcessor& processor, const juce::String& paramId,
               int destination, std::function<void (int)> revealHook)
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

    // A ring edit stays on the amount it began on: the host may clear or move the routing mid-drag, and the gesture
    // must still end where it began.
    auto editedAmount = std::make_shared<juce::RangedAudioParameter*> (nullptr);

    knob.setModulationEditing (
        [routedAmount]
        {
            auto* parameter = routedAmount();
            return parameter != nullptr ? widgets::parameterValues::plainValue (*parameter) : 0.0f;
        },
        [routedAmount, editedAmount]
        {
            *editedAmount = routedAmount();

            if (auto* parameter = *editedAmount)
                parameter->beginChangeGesture();
        },
        [routedAmount, editedAmount] (float amount)
        {
            // Written only while the slot still routes to the knob's destination.
            if (auto* parameter = *editedAmount; parameter != nullptr && parameter == routedAmount())
                parameter->setValueNotifyingHost (
                    widgets::parameterValues::normalisedValue (*parameter, juce::jlimit (-1.0f, 1.0f, amount)));
        },
        [editedAmount]
        {
            if (auto* parameter = std::exchange (*editedAmount, nullptr))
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

    if (revealHook != nullptr)
        knob.setRevealHandler ([reveal = std::move (revealHook), destination] { reveal (destination); });
}
} // namespace vantles::ui::matrix
