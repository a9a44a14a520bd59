/*
 * Maps MIDI controllers 0 to 127 to parameter indices and completes a pending learn when a
 * controller arrives. Each slot and the pending index are atomics.
 */
#include "MidiLearnMap.h"

namespace vantles
{
int MidiLearnMap::controllerArrived (int controller, int numParameters) noexcept
{
    if (! isController (controller))
        return -1;

    // The compare-exchange claims the pending learn only if it still holds the same value, so it
    // is bound at most once.
    auto pending = learnPendingIndex.load();

    // Only the learn that is still pending is taken, should the editor change it meanwhile.
    if (pending >= 0 && pending < numParameters && learnPendingIndex.compare_exchange_strong (pending, -1))
        ccMap[(std::size_t) controller] = pending;

    const auto index = ccMap[(std::size_t) controller].load();
    // -1 stays -1 here, and a stored index at or beyond numParameters is also reported as -1.
    return index < numParameters ? index : -1;
}

int MidiLearnMap::getMapping (int controller) const noexcept
{
    return isController (controller) ? ccMap[(std::size_t) controller].load() : -1;
}

void MidiLearnMap::setMapping (int controller, int parameterIndex) noexcept
{
    if (isController (controller))
        ccMap[(std::size_t) controller] = parameterIndex;
}

void MidiLearnMap::clear() noexcept
{
    // learnPendingIndex is left untouched.
    for (auto& entry : ccMap)
        entry = -1;
}
} // namespace vantles
