#pragma once

#include "processor/VantlesAudioProcessor.h"

#include <initializer_list>
#include <utility>

namespace vantles::test
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

/** Prepares the processor the way a host does: rate and block size first, then prepareToPlay. */
inline void prepare (VantlesAudioProcessor& processor, int maximumBlockSize = blockSize)
{
    processor.setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    processor.prepareToPlay (sampleRate, maximumBlockSize);
}

using TimedMessage = std::pair<int, juce::MidiMessage>;

/** Runs one block of the given length with the messages at their sample positions. */
inline juce::AudioBuffer<float> processBlock (VantlesAudioProcessor& processor, int numSamples,
                                              std::initializer_list<TimedMessage> messages = {}, int numChannels = 2)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    juce::MidiBuffer midi;

    for (const auto& [position, message] : messages)
        midi.addEvent (message, position);

    processor.processBlock (buffer, midi);
    return buffer;
}

/** Sets a parameter to a value in its own units, as a host would. */
inline void setParameter (VantlesAudioProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

inline float rawValue (VantlesAudioProcessor& processor, const juce::String& id)
{
    return processor.apvts.getRawParameterValue (id)->load();
}

inline juce::MidiMessage noteOn (int note, int velocity = 127) { return juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity); }
inline juce::MidiMessage noteOff (int note) { return juce::MidiMessage::noteOff (1, note); }
inline juce::MidiMessage controller (int number, int value) { return juce::MidiMessage::controllerEvent (1, number, value); }

inline float peak (const juce::AudioBuffer<float>& buffer, int start, int numSamples)
{
    auto result = 0.0f;

    for (auto channel = 0; channel < buffer.getNumChannels(); ++channel)
        result = std::max (result, buffer.getMagnitude (channel, start, numSamples));

    return result;
}
} // namespace vantles::test
