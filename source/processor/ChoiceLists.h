/*
 * Declares the constant choice lists defined alongside, so that parameter setup and the rest of
 * the processor share one ordering. Each list is defined once and shared, not copied per user.
 */
#pragma once

#include <juce_core/juce_core.h>

namespace vantles
{
// The item lists of the choice parameters; an item's position is its choice index.
extern const juce::StringArray waveChoices;
extern const juce::StringArray modeChoices;
extern const juce::StringArray phaseModeChoices;
extern const juce::StringArray subModeChoices;
extern const juce::StringArray detuneModeChoices;
extern const juce::StringArray stereoModeChoices;
// Five items, from "-2" at index 0 to "+2" at index 4.
extern const juce::StringArray octaveChoices;
extern const juce::StringArray driveModeChoices;
extern const juce::StringArray filterModelChoices;
extern const juce::StringArray noiseColourChoices;
extern const juce::StringArray drivePositionChoices;
extern const juce::StringArray subRoutingChoices;
extern const juce::StringArray lfoShapeChoices;
extern const juce::StringArray lfoSyncChoices;
extern const juce::StringArray lfoRetrigChoices;
extern const juce::StringArray curveChoices;
extern const juce::StringArray modSourceChoices;
extern const juce::StringArray modDestinationChoices;
} // namespace vantles
