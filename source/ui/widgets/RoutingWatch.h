#pragma once

#include "ui/ParameterWatch.h"
#include "ui/widgets/ModulationSlots.h"

#include <functional>
#include <memory>
#include <vector>

namespace vantles::ui::matrix
{
/** Follows the routing to one destination for a control that shows it. After any slot parameter changes, on
    whichever thread, it reads the routing again on the message thread and reports it only when it differs from the
    one it last reported: a change to another destination's slot costs the control nothing. Create and destroy it on
    the message thread; the state must outlive it. */
class RoutingWatch
{
public:
    RoutingWatch (juce::AudioProcessorValueTreeState& state, int destination,
                  std::function<void (const Routing&)> onChange);

    /** The routing as last read. */
    const Routing& getRouting() const noexcept { return routing; }

    /** Reads the routing now and reports it if it changed, for a control that has just written the slots itself. */
    void refresh();

private:
    juce::AudioProcessorValueTreeState& state;
    int destination;
    std::function<void (const Routing&)> callback;
    Routing routing;
    std::vector<std::unique_ptr<ParameterWatch>> watches;

    JUCE_DECLARE_NON_COPYABLE (RoutingWatch)
};
} // namespace vantles::ui::matrix
