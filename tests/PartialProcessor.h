/*
 * Test processor whose only state is the parameter layout given to its constructor, so controls
 * can be attached to parameters that are missing or of another kind. All other overrides do
 * nothing or return fixed values, and it has no editor.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vantles::test
{
/** A processor whose parameter state holds only the parameters a test gives it: for controls whose parameters are
    missing or of another kind. */
class PartialProcessor : public juce::AudioProcessor
{
public:
    // The state is built from the given layout with no undo manager, under the tree type "PARAMS".
    explicit PartialProcessor (juce::AudioProcessorValueTreeState::ParameterLayout layout)
        : state (*this, nullptr, "PARAMS", std::move (layout))
    {
    }

    const juce::String getName() const override { return "partial"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    // The state is public so that tests can attach controls to it and read it directly.
    juce::AudioProcessorValueTreeState state;
};
} // namespace vantles::test
