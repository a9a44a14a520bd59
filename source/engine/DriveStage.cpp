#include "engine/DriveStage.h"

namespace vantles::engine
{
void DriveStage::prepare (double sampleRate) noexcept
{
    lastInput = 0.0f;
    crossfadeLength = fadeLengthSamples (sampleRate);
    crossfadeRemaining = 0;
}

void DriveStage::selectMode (int m) noexcept
{
    if (m == mode)
        return;

    previousMode = mode;
    mode = m;
    crossfadeRemaining = crossfadeLength;
}

void DriveStage::jumpToMode (int m) noexcept
{
    mode = m;
    previousMode = m;
    crossfadeRemaining = 0;
}
} // namespace vantles::engine
