#pragma once

#include "processor/VantlesAudioProcessor.h"

#include <memory>

namespace vantles::fuzz
{
/** What is wrong with the processor's parameters (a value not finite or outside its range), or an empty text. */
juce::String checkParameters (VantlesAudioProcessor& processor);

/** The document inside a saved state, or null when it holds none the program can read. */
std::unique_ptr<juce::XmlElement> savedDocument (const juce::MemoryBlock& state);

/** The processor's saved state; what is wrong with it (text the program could not read again, a value not finite) goes
    to the problem text. */
juce::MemoryBlock checkedSavedState (VantlesAudioProcessor& processor, juce::String& problem);
} // namespace vantles::fuzz
