/*
 * Implements the drive stage's preparation and shape switching, and instantiates them for one
 * float and for lanes.
 */
#include "engine/DriveStage.h"

namespace vantles::engine
{
template <typename Sample>
void BasicDriveStage<Sample>::prepare (double sampleRate) noexcept
{
    lastInput = Sample {};
    crossfadeLength = fadeLengthSamples (sampleRate);
    // Any fade in progress is cancelled.
    crossfadeRemaining = 0;
}

template <typename Sample>
void BasicDriveStage<Sample>::selectMode (int m) noexcept
{
    if (m == mode)
        return;

    // A change during a fade drops the earlier blend and restarts it from the shape now current.
    previousMode = mode;
    mode = m;
    crossfadeRemaining = crossfadeLength;
}

template <typename Sample>
void BasicDriveStage<Sample>::jumpToMode (int m) noexcept
{
    mode = m;
    previousMode = m;
    crossfadeRemaining = 0;
}

template struct BasicDriveStage<float>;
template struct BasicDriveStage<Lanes>;
} // namespace vantles::engine
