#pragma once

#include <array>
#include <cstddef>
#include <atomic>

namespace vantles
{
/** Controller-to-parameter bindings and the learn that waits for the next controller. */
class MidiLearnMap
{
public:
    static constexpr int numControllers = 128;

    MidiLearnMap() noexcept { clear(); }

    /** Makes the next controller bind to this parameter index; -1 cancels a pending learn. */
    void setPendingIndex (int parameterIndex) noexcept { learnPendingIndex = parameterIndex; }
    int getPendingIndex() const noexcept { return learnPendingIndex.load(); }

    /** Binds a pending learn to the controller, then returns the parameter index the controller drives, or -1. */
    int controllerArrived (int controller, int numParameters) noexcept;

    /** The parameter index bound to the controller, or -1. */
    int getMapping (int controller) const noexcept;

    /** Binds a controller 0 to 127 to a parameter index; other controllers are ignored. */
    void setMapping (int controller, int parameterIndex) noexcept;

    /** Unbinds every controller; a pending learn stays pending. */
    void clear() noexcept;

private:
    static bool isController (int controller) noexcept { return controller >= 0 && controller < numControllers; }

    // Written by the audio thread (learning) and by state restores, read by both.
    std::array<std::atomic<int>, numControllers> ccMap;
    std::atomic<int> learnPendingIndex { -1 };
};
} // namespace vantles
