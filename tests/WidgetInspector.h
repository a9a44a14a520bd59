/*
 * Static helpers that let tests read what a ValueChip, DetuneBar or BipolarBar shows or holds: its
 * text, source, colour, readout bounds and value, returned by value.
 */
#pragma once

#include "ui/widgets/BipolarBar.h"
#include "ui/widgets/DetuneBar.h"
#include "ui/widgets/ValueChip.h"

namespace vantles::ui::widgets
{
/** Reads what a control shows, for the tests. */
struct WidgetInspector
{
    static juce::String shownText (const ValueChip& chip) { return chip.valueText(); }
    static juce::String formatted (const juce::String& paramId, double value)
    {
        return ValueChip::formatValue (paramId, value);
    }
    static juce::String sourceId (const ValueChip& chip) { return chip.sourceId; }
    static juce::Colour sourceBarColour (const ValueChip& chip) { return chip.sourceBarColour; }
    // Both readout helpers dereference the bar's readout member.
    static juce::String readoutText (const DetuneBar& bar) { return bar.readout->text; }
    static juce::Rectangle<int> readoutBounds (const DetuneBar& bar) { return bar.readout->getBounds(); }
    static juce::String shownText (const BipolarBar& bar) { return bar.percentText(); }
    static float value (const BipolarBar& bar) { return bar.value; }
};
} // namespace vantles::ui::widgets
