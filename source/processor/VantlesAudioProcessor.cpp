/*
 * Runs the synth's audio callback and its MIDI handling. Each block is cleared, a pending reset
 * applied and the tempo set; then the engine renders the spans between MIDI events, so each note,
 * bend or controller takes effect at its sample position. The mono mix goes to the scope ring, and
 * the block's processing time feeds a smoothed CPU load. Notes go through the held-note stack,
 * whose command applyVoiceCommand passes to the engine, while controllers set MIDI-learned
 * parameters by index into the vector the constructor builds. prepareToPlay must run before any
 * rendering happens.
 */
#include "VantlesAudioProcessor.h"

#include "processor/CpuLoad.h"
#include "ui/Editor.h"

#include <limits>
#include <optional>

namespace
{
// Maps 7-bit MIDI values onto 0 to 1: 127 gives 1.0, 64 about 0.504.
constexpr float sevenBitScale = 1.0f / 127.0f;

// The rate JUCE's units assume before they are given one: the voice runs at it when the host's rate is unusable.
constexpr double rateWithoutAHostRate = 44100.0;

/** The host's tempo as a float when the LFO can run at it: a positive number within float's range (NaN is not). */
std::optional<float> usableTempo (double bpm) noexcept
{
    // Compared in double first so the cast cannot overflow float; the second test rejects a tiny
    // positive bpm such as 1e-50 that rounds to 0.0f.
    if (bpm > 0.0 && bpm <= std::numeric_limits<float>::max())
        if (const auto tempo = (float) bpm; tempo > 0.0f)
            return tempo;

    return std::nullopt;
}

/** Whether the voice can run at the host's sample rate (NaN is no rate): from one sample a second, below which the
    increments it derives in float overflow, up to a billion, far beyond any device, yet far below the rates at which
    the lengths in samples it derives (5 ms at twice the rate) overflow an int. */
bool isUsableSampleRate (double rate) noexcept
{
    return rate >= 1.0 && rate <= 1.0e9;
}

float pitchWheelToSemitones (int wheelValue) noexcept
{
    const auto v = juce::jlimit (0, 16383, wheelValue);
    // Centre 8192 is no bend and the span is ±2 semitones: 0 gives -2, 16383 gives 8191 / 8192 × 2
    // ≈ 1.9998, just short of +2.
    return (float) (v - 8192) / 8192.0f * 2.0f;
}

/** Whether the event is a channel message of the length its status byte implies, the only messages acted on: a
    shorter one would read bytes it does not have, and a longer one would only allocate here. */
bool isWholeChannelMessage (const juce::MidiMessageMetadata& event) noexcept
{
    // Status bytes 0x80 to 0xEF are channel messages; 0xF0 and up are skipped. A note-on, 0x90,
    // must be exactly 3 bytes long.
    return event.numBytes > 0 && event.data[0] >= 0x80 && event.data[0] < 0xf0
           && juce::MidiMessage::getMessageLengthFromFirstByte (event.data[0]) == event.numBytes;
}
} // namespace

// Members start in declaration order, so undoManager exists before apvts uses it and apvts before
// engine; dirtyTracker is built before this body registers it.
VantlesAudioProcessor::VantlesAudioProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Out", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, &undoManager, "PARAMS", createParameterLayout()),
      engine (apvts)
{
    // dynamic_cast leaves nullptr for a parameter that is not ranged, which is why each later use
    // checks for null; positions here are the indices MIDI learn hands back.
    for (auto* parameter : getParameters())
        parameters.push_back (dynamic_cast<juce::RangedAudioParameter*> (parameter));

    lfoSyncBpm = vantles::engine::findRawParameter (apvts, "lfoSyncBpm");
    legatoSwitch = vantles::engine::findRawParameter (apvts, "legato");

    for (auto* parameter : parameters)
        if (parameter != nullptr)
            apvts.addParameterListener (parameter->paramID, &dirtyTracker);
}

VantlesAudioProcessor::~VantlesAudioProcessor()
{
    for (auto* parameter : parameters)
        if (parameter != nullptr)
            apvts.removeParameterListener (parameter->paramID, &dirtyTracker);
}

const juce::String VantlesAudioProcessor::getName() const { return "Vantles"; }

void VantlesAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // An unusable rate gives the engine 44100, while getSampleRate still reports the host's value.
    engine.prepare (isUsableSampleRate (sampleRate) ? sampleRate : rateWithoutAHostRate,
                    maximumExpectedSamplesPerBlock);
    // Chunk size for renderSpan, never below 64; it stays 0 until this first runs, which keeps
    // renderSpan from rendering.
    renderBlockLimit = juce::jmax (64, maximumExpectedSamplesPerBlock);
    setLatencySamples (engine.getLatencySamples());
    heldNotes.clear();
    currentNote = -1;
    // Done here because the scope ring may only be emptied while no block is being processed.
    scopeFifo.prepare();
}

void VantlesAudioProcessor::releaseResources() {}

void VantlesAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    const auto startTicks = juce::Time::getHighResolutionTicks();

    buffer.clear();

    // exchange clears the flag as it reads it, so one request silences the voice once.
    if (resetRequested.exchange (false))
        silenceVoice();

    engine.tempoBpm = currentTempoBpm();

    const auto numSamples = buffer.getNumSamples();
    auto last = 0;

    for (const auto metadata : midi)
    {
        // An event earlier than one already reached renders nothing and acts at the current point.
        // Events at 100 and 100 in 256 samples: render 0 to 100, apply both, and the rest is
        // rendered after the loop.
        const auto position = juce::jlimit (0, numSamples, metadata.samplePosition);

        if (position > last)
        {
            renderSpan (buffer, last, position);
            last = position;
        }

        if (isWholeChannelMessage (metadata))
            handleMidiMessage (metadata.getMessage());
    }

    renderSpan (buffer, last, numSamples);
    writeScope (buffer);

    const auto sampleRate = getSampleRate();

    // Skips the load update when there is no rate or no samples; 512 samples at 48000 Hz give a
    // budget of about 10.7 ms.
    if (sampleRate > 0.0 && numSamples > 0)
    {
        const auto elapsedSeconds = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - startTicks);
        cpuLoadPercent = vantles::nextCpuLoadPercent (cpuLoadPercent, elapsedSeconds, numSamples / sampleRate);
    }
}

float VantlesAudioProcessor::currentTempoBpm() const noexcept
{
    // The sync bpm parameter clamped to 40 to 240, or 120 without it; a usable host tempo
    // overrides either.
    auto tempo = lfoSyncBpm.exists() ? juce::jlimit (40.0f, 240.0f, vantles::engine::readRaw (lfoSyncBpm)) : 120.0f;

    if (auto* head = getPlayHead())
        if (const auto position = head->getPosition())
            if (const auto bpm = position->getBpm())
                if (const auto hostTempo = usableTempo (*bpm))
                    tempo = *hostTempo;

    return tempo;
}

void VantlesAudioProcessor::renderSpan (juce::AudioBuffer<float>& buffer, int startSample, int endSample) noexcept
{
    if (renderBlockLimit <= 0 || buffer.getNumChannels() == 0)
        return;

    // A host may send more samples than it announced; the engine only takes what it was prepared for.
    for (auto start = startSample; start < endSample; start += renderBlockLimit)
        engine.render (buffer, start, juce::jmin (renderBlockLimit, endSample - start));
}

void VantlesAudioProcessor::handleMidiMessage (const juce::MidiMessage& message) noexcept
{
    // JUCE's isNoteOn is false for velocity 0 and isNoteOff true, so such note-ons release the
    // note.
    if (message.isNoteOn())
        handleNoteOn (message.getNoteNumber(), (float) message.getVelocity() * sevenBitScale);
    else if (message.isNoteOff())
        handleNoteOff (message.getNoteNumber());
    else if (message.isAllNotesOff() || message.isAllSoundOff())
        silenceVoice();
    else if (message.isPitchWheel())
        engine.pitchBendSemitones = pitchWheelToSemitones (message.getPitchWheelValue());
    else if (message.isController())
        handleController (message.getControllerNumber(), message.getControllerValue());
    else if (message.isChannelPressure())
        engine.aftertouch.exchange (juce::jlimit (0.0f, 1.0f, (float) message.getChannelPressureValue() * sevenBitScale));
}

void VantlesAudioProcessor::handleNoteOn (int note, float velocity) noexcept
{
    applyVoiceCommand (heldNotes.press (note, velocity, isLegato()));
}

void VantlesAudioProcessor::handleNoteOff (int note) noexcept
{
    applyVoiceCommand (heldNotes.release (note, engine.lastNote));
}

void VantlesAudioProcessor::handleController (int controller, int value) noexcept
{
    const auto normalised = (float) value * sevenBitScale;
    const auto index = midiLearn.controllerArrived (controller, (int) parameters.size());

    // Only a non-negative index names a parameter; value 127 sets it to normalised 1.0 and tells
    // the host.
    if (index >= 0)
        if (auto* parameter = parameters[(size_t) index])
            parameter->setValueNotifyingHost (normalised);

    // Controller 1, the modulation wheel, also feeds the engine whether or not it is learned.
    if (controller == 1)
        engine.modWheel.exchange (juce::jlimit (0.0f, 1.0f, normalised));
}

void VantlesAudioProcessor::applyVoiceCommand (const vantles::VoiceCommand& command) noexcept
{
    // Updated for every command, none included, so the scope shows the stack's top.
    currentNote = heldNotes.top();

    switch (command.type)
    {
        case vantles::VoiceCommand::Type::noteOn:
            engine.noteOn (command.note, command.velocity, command.legato);
            break;
        case vantles::VoiceCommand::Type::allNotesOff:
            engine.allNotesOff();
            break;
        case vantles::VoiceCommand::Type::none:
            break;
    }
}

void VantlesAudioProcessor::silenceVoice() noexcept
{
    heldNotes.clear();
    currentNote = -1;
    engine.allNotesOff();
}

bool VantlesAudioProcessor::isLegato() const noexcept
{
    return vantles::engine::readRaw (legatoSwitch) > 0.5f;
}

void VantlesAudioProcessor::writeScope (const juce::AudioBuffer<float>& buffer) noexcept
{
    if (buffer.getNumChannels() == 0)
        return;

    const auto* left = buffer.getReadPointer (0);
    // A mono bus reads channel 0 twice, so the scope gets (l + l) / 2 = l.
    const auto* right = buffer.getReadPointer (buffer.getNumChannels() > 1 ? 1 : 0);
    scopeFifo.write (left, right, buffer.getNumSamples());
}

int VantlesAudioProcessor::readScope (float* destination) noexcept
{
    return scopeFifo.read (destination);
}

double VantlesAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool VantlesAudioProcessor::acceptsMidi() const { return true; }
bool VantlesAudioProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* VantlesAudioProcessor::createEditor()
{
    return new vantles::ui::Editor (*this);
}

bool VantlesAudioProcessor::hasEditor() const { return true; }

int VantlesAudioProcessor::getNumPrograms() { return 1; }
int VantlesAudioProcessor::getCurrentProgram() { return 0; }
void VantlesAudioProcessor::setCurrentProgram (int) {}
const juce::String VantlesAudioProcessor::getProgramName (int) { return "Default"; }
void VantlesAudioProcessor::changeProgramName (int, const juce::String&) {}

bool VantlesAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    // Every other main output layout is refused.
    return output == juce::AudioChannelSet::stereo() || output == juce::AudioChannelSet::mono();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VantlesAudioProcessor();
}
