/*
 * Keeps the routing to one destination and reports it when it changes: each slot's source,
 * destination and amount parameter gets a ParameterWatch whose callback runs refresh, which reads
 * the routing again and calls back only when it differs from the stored one.
 */
#include "ui/widgets/RoutingWatch.h"

namespace vantles::ui::matrix
{
RoutingWatch::RoutingWatch (juce::AudioProcessorValueTreeState& stateToWatch, int destinationToWatch,
                            std::function<void (const Routing&)> onChange)
    : state (stateToWatch)
    , destination (destinationToWatch)
    , callback (std::move (onChange))
    , routing (routingTo (state, destination))
{
    // The curve changes nothing a control shows.
    for (auto slot = 1; slot <= numSlots; ++slot)
        for (const auto& id : { sourceParameterId (slot), destinationParameterId (slot), amountParameterId (slot) })
            if (auto* parameter = state.getParameter (id))
                watches.push_back (std::make_unique<ParameterWatch> (*parameter, [this] { refresh(); }));
}

void RoutingWatch::refresh()
{
    const auto now = routingTo (state, destination);

    if (now == routing)
        return;

    routing = now;

    if (callback != nullptr)
        callback (routing);
}
} // namespace vantles::ui::matrix
