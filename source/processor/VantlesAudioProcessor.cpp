#include "VantlesAudioProcessor.h"

VantlesAudioProcessor::VantlesAudioProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Out", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, &undoManager, "PARAMS", createParameterLayout())
{
}

VantlesAudioProcessor::~VantlesAudioProcessor() = default;

void VantlesAudioProcessor::prepareToPlay (double, int) {}

void VantlesAudioProcessor::releaseResources() {}

bool VantlesAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    return layouts.getMainInputChannelSet().isDisabled()
        && (out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo());
}

void VantlesAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();
}

juce::AudioProcessorEditor* VantlesAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

bool VantlesAudioProcessor::hasEditor() const { return true; }

const juce::String VantlesAudioProcessor::getName() const { return "Vantles"; }
bool VantlesAudioProcessor::acceptsMidi() const { return true; }
bool VantlesAudioProcessor::producesMidi() const { return false; }
bool VantlesAudioProcessor::isMidiEffect() const { return false; }
double VantlesAudioProcessor::getTailLengthSeconds() const { return 0.0; }

int VantlesAudioProcessor::getNumPrograms() { return 1; }
int VantlesAudioProcessor::getCurrentProgram() { return 0; }
void VantlesAudioProcessor::setCurrentProgram (int) {}
const juce::String VantlesAudioProcessor::getProgramName (int) { return "Default"; }
void VantlesAudioProcessor::changeProgramName (int, const juce::String&) {}

void VantlesAudioProcessor::getStateInformation (juce::MemoryBlock&) {}
void VantlesAudioProcessor::setStateInformation (const void*, int) {}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VantlesAudioProcessor();
}
