#pragma once

#include "engine/VoiceEngine.h"
#include "processor/HeldNoteStack.h"
#include "processor/MidiLearnMap.h"
#include "processor/ScopeFifo.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <vector>

/** The plug-in processor: owns the parameters and the voice, turns MIDI into notes, and keeps the saved state,
    MIDI learn and the identity of the current preset. */
class VantlesAudioProcessor : public juce::AudioProcessor
{
public:
    VantlesAudioProcessor();
    ~VantlesAudioProcessor() override;

    /** Builds the 82 parameters in layout order. */
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** Copies up to 1024 of the oldest unread scope samples to the destination and returns how many;
        the destination must hold 1024 floats. */
    int readScope (float* destination) noexcept;

    /** The parameter state as a preset document: a "PARAMS" element with one "PARAM" per parameter. */
    std::unique_ptr<juce::XmlElement> createStateXml();

    /** Installs a preset document without marking the preset modified; MIDI learn and the preset name stay. */
    void applyPresetState (const juce::XmlElement& document);

    /** Installs a preset document on trial: the current preset keeps its name and source and shows as modified, as the
        sound is no longer the named preset's, until a load or a save names it again. */
    void auditionPresetState (const juce::XmlElement& document);

    /** Gives every "PARAM" whose value is not a finite float the parameter's default. */
    void sanitiseState (juce::ValueTree& tree);

    juce::String getPresetName() const;
    juce::String getPresetSource() const;
    /** Renames the current preset; the modified mark stays as it is. */
    void setPresetName (const juce::String& name);
    /** Records where the current preset came from and clears the modified mark. */
    void setPresetInfo (const juce::String& name, const juce::String& source);

    /** Position of the parameter in layout order, or -1. */
    int findParameterIndex (const juce::String& parameterID) const;
    /** True while this parameter waits for a controller. */
    bool isLearning (const juce::String& parameterID) const;
    /** Makes the next controller drive this parameter and returns its index; an unknown ID cancels the learn. */
    int beginLearn (const juce::String& parameterID);
    void cancelLearn();

    /** Marks the current preset modified whenever a parameter changes outside a state or preset install. */
    class DirtyTracker : public juce::AudioProcessorValueTreeState::Listener
    {
    public:
        explicit DirtyTracker (VantlesAudioProcessor& processorToMark) : owner (processorToMark) {}
        ~DirtyTracker() override = default;
        void parameterChanged (const juce::String& parameterID, float newValue) override;

    private:
        VantlesAudioProcessor& owner;
    };

private:
    float currentTempoBpm() const noexcept;
    void renderSpan (juce::AudioBuffer<float>& buffer, int startSample, int endSample) noexcept;
    void handleMidiMessage (const juce::MidiMessage& message) noexcept;
    void handleNoteOn (int note, float velocity) noexcept;
    void handleNoteOff (int note) noexcept;
    void handleController (int controller, int value) noexcept;
    void applyVoiceCommand (const vantles::VoiceCommand& command) noexcept;
    void silenceVoice() noexcept;
    bool isLegato() const noexcept;
    void writeScope (const juce::AudioBuffer<float>& buffer) noexcept;

    bool installPresetDocument (const juce::XmlElement& document);
    void installParameterState (const juce::ValueTree& tree);
    void restoreMidiLearn (const juce::ValueTree& section);

public:
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState apvts;
    vantles::engine::VoiceEngine engine;

private:
    vantles::HeldNoteStack heldNotes;

public:
    /** The sounding note or -1; read by the scope. */
    std::atomic<int> currentNote { -1 };

private:
    std::vector<juce::RangedAudioParameter*> parameters;
    vantles::engine::RawParameter lfoSyncBpm;
    vantles::engine::RawParameter legatoSwitch;
    vantles::MidiLearnMap midiLearn;

public:
    /** Smoothed share of each block's duration spent processing it, in percent; read by the footer. */
    std::atomic<float> cpuLoadPercent { 0.0f };

private:
    vantles::ScopeFifo scopeFifo;
    int renderBlockLimit = 0;

    juce::CriticalSection presetLock;
    juce::String presetName;
    juce::String presetSource;

public:
    /** A parameter changed since the current preset was loaded or saved. */
    std::atomic<bool> presetDirty { false };

private:
    int activeView = 0;
    std::atomic<bool> restoringState { false };
    std::atomic<bool> resetRequested { false };
    DirtyTracker dirtyTracker { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantlesAudioProcessor)
};
