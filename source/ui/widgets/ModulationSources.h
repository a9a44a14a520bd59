#pragma once

#include <juce_graphics/juce_graphics.h>

// The modulation sources as controls name them: identifiers carried by drags and menus, labels and colours.
namespace vantles::ui::widgets
{
/** Source index 1 to 7 of an identifier ("velocity" ... "dcw2Env"), exact and case-sensitive; 0 for anything else. */
int sourceIndexFromId (const juce::String& id);

/** The identifier of a source index 1 to 7; empty for anything else. */
juce::String sourceIdFromIndex (int index);

/** Source index of a drag description: an integer is taken as it is, a string as an identifier; 0 otherwise. */
int sourceIndexFromDescription (const juce::var& description);

/** The source's colour by identifier; the signal colour for anything that is not a source identifier. */
juce::Colour sourceColour (const juce::String& id);
} // namespace vantles::ui::widgets

namespace vantles::ui::matrix
{
/** The seven long labels of the sources; entry k belongs to source index k + 1. */
juce::StringArray sourceMenuLabels();

/** The eight short labels, indexed by source index 0 ("OFF") to 7. */
extern const juce::StringArray shortSourceLabels;
} // namespace vantles::ui::matrix
