#pragma once

#include "processor/VantlesAudioProcessor.h"

// What the pictures of the sound panels share: factory sounds, and the displays brought up to date.
namespace vantles::gallery::soundPanels
{
/** Applies the embedded factory preset with this resource name ("mover_xml"). */
void loadFactoryPreset (VantlesAudioProcessor& processor, const char* resourceName);

/** Delivers pending parameter changes and runs once what the displays' timers would run on screen: the scope's
    preview of both oscillators, the response curves and the envelope lines. */
void settle (juce::Component& root);
} // namespace vantles::gallery::soundPanels
