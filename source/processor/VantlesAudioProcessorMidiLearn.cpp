/*
 * Looks parameters up by ID in the parameters list and keeps the pending MIDI-learn target in
 * midiLearn as that list position, with -1 meaning none.
 */
#include "VantlesAudioProcessor.h"

int VantlesAudioProcessor::findParameterIndex (const juce::String& parameterID) const
{
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i] != nullptr && parameters[i]->paramID == parameterID)
            return (int) i;

    return -1;
}

bool VantlesAudioProcessor::isLearning (const juce::String& parameterID) const
{
    const auto index = findParameterIndex (parameterID);
    // The index >= 0 test stops an unknown ID's -1 from matching the -1 that cancelLearn stores.
    return index >= 0 && index == midiLearn.getPendingIndex();
}

int VantlesAudioProcessor::beginLearn (const juce::String& parameterID)
{
    const auto index = findParameterIndex (parameterID);
    midiLearn.setPendingIndex (index);
    return index;
}

void VantlesAudioProcessor::cancelLearn()
{
    midiLearn.setPendingIndex (-1);
}
