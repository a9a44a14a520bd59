#pragma once

#include "processor/VantlesAudioProcessor.h"
#include "ui/widgets/KnobWidget.h"

namespace vantles::ui::matrix
{
/** Connects a knob's modulation ring, source drops, "Modulate from" menu and MIDI learn to the processor, for the
    parameter paramId whose modulation destination index is destination; "Reveal in matrix" calls revealHook with the
    destination, and the item exists only when revealHook is set. The processor must outlive the knob. */
void wireKnob (widgets::KnobWidget& knob, VantlesAudioProcessor& processor, const juce::String& paramId,
               int destination, std::function<void (int)> revealHook = {});
} // namespace vantles::ui::matrix
