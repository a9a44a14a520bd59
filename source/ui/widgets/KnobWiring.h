#pragma once

#include "processor/VantlesAudioProcessor.h"
#include "ui/widgets/KnobWidget.h"

namespace vantles::ui::matrix
{
/** Connects a knob's modulation ring, source drops, "Modulate from" menu, MIDI learn and "Reveal in matrix" to the
    processor, for the parameter paramId whose modulation destination index is destination. The processor must
    outlive the knob. */
void wireKnob (widgets::KnobWidget& knob, VantlesAudioProcessor& processor, const juce::String& paramId,
               int destination);
} // namespace vantles::ui::matrix
