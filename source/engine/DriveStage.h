#pragma once

namespace vantles::engine
{
/** The drive stage: a "soft", "diode" or "fold" waveshaper at a gain the engine sets, changing shape with a short
    equal-power crossfade. */
struct DriveStage
{
    /** Clears the input memory and sets the fade to 5 ms at sampleRate, the rate the stage runs at
        (twice the host rate in the engine). */
    void prepare (double sampleRate) noexcept;

    /** Fades to shape m unless it is already current; a change during a fade restarts it from the current shape. */
    void selectMode (int m) noexcept;

    /** Switches to shape m at once with no fade, as a note-on does. */
    void jumpToMode (int m) noexcept;

    /** Shapes one sample, blending in from the previous shape while a change fades. */
    float process (float x) noexcept;

    /** The transfer function of one shape at the present gain; "fold" also uses the previous input. */
    float shape (int shapeIndex, float x) const noexcept;

    int mode = 0;
    int previousMode = 0;
    float gain = 1.0f;
    float lastInput = 0.0f;
    int crossfadeLength = 1;
    int crossfadeRemaining = 0;
};
} // namespace vantles::engine
