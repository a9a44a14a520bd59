// Renders 60 seconds of a fixed monophonic phrase at 48 kHz in blocks of 256 samples four ways: through the voice
// engine alone with a light, a heavy and a patch with every costly feature on, and through the whole processor (MIDI in, processBlock, scope write,
// and the scope drained as the editor's 33 ms timer would). Prints the real-time factor (seconds of audio per second
// of CPU time) of each as the median of five runs, with a checksum of the output so that optimisations can be shown
// not to change the sound. Given a reference path, it also records the output there, or compares with a recording
// already there and prints the largest sample difference and the largest difference of level in a third-octave band,
// which show how far an approximation moves the sound.

#include "ReferenceRecording.h"
#include "engine/VoiceEngine.h"
#include "processor/VantlesAudioProcessor.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <utility>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
double seconds = 60.0;
int runs = 5;
juce::String referencePath;

using Settings = std::vector<std::pair<const char*, float>>;

/** One step of the phrase: a note held for part of a step, sometimes tied legato to the next one. */
struct Step
{
    int note;
    float velocity;
    bool tie;
};

constexpr Step phrase[] = {
    { 36, 1.0f, false }, { 48, 0.6f, false }, { 43, 0.8f, true }, { 46, 0.7f, false },
    { 36, 0.9f, false }, { 51, 0.5f, true },  { 48, 0.8f, false }, { 39, 1.0f, false },
    { 41, 0.7f, false }, { 53, 0.6f, true },  { 48, 0.9f, true },  { 44, 0.8f, false },
    { 36, 1.0f, false }, { 60, 0.4f, false }, { 55, 0.7f, true },  { 43, 0.9f, false },
};

constexpr int stepLength = 6000; // a sixteenth note at 120 BPM
constexpr int gateLength = 4200;
constexpr int wheelInterval = 480; // a controller sweep every 10 ms
constexpr int scopeInterval = 1584; // the editor's 33 ms scope timer

/** Where a sample falls in the phrase. */
struct PhrasePosition
{
    Step step;
    Step previous;
    int inStep;
    bool legato; // the step follows a tied one, so its note slides in while the previous key is still down

    bool releases() const { return inStep == gateLength && ! step.tie; }
    int samplesToNextBoundary() const { return inStep < gateLength ? gateLength - inStep : stepLength - inStep; }
};

PhrasePosition phraseAt (int time)
{
    const auto stepIndex = static_cast<size_t> (time / stepLength);
    const auto& previous = phrase[(stepIndex + std::size (phrase) - 1) % std::size (phrase)];
    return { phrase[stepIndex % std::size (phrase)], previous, time % stepLength, previous.tie && time > 0 };
}

void apply (juce::AudioProcessorValueTreeState& state, const Settings& settings)
{
    for (auto* parameter : state.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            ranged->setValueNotifyingHost (ranged->getDefaultValue());

    for (const auto& [id, value] : settings)
        if (auto* parameter = state.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

/** One way of playing the phrase: set up afresh with the patch before each run, outside the timing, so that every
    run plays the same, then asked for one block at a time. */
struct Path
{
    virtual ~Path() = default;
    virtual void start (const Settings& settings) = 0;
    virtual void renderBlock (juce::AudioBuffer<float>& buffer, int blockStart) = 0;
};

/** The voice engine alone, driven by direct calls at each note boundary. */
struct EnginePath final : Path
{
    explicit EnginePath (juce::AudioProcessorValueTreeState& stateToUse) : state (stateToUse) {}

    void start (const Settings& settings) override
    {
        apply (state, settings);
        engine = std::make_unique<vantles::engine::VoiceEngine> (state);
        engine->prepare (sampleRate, blockSize);
        engine->tempoBpm = 120.0f;
    }

    void renderBlock (juce::AudioBuffer<float>& buffer, int blockStart) override
    {
        buffer.clear();

        // Render up to each note boundary inside the block, handle it, carry on.
        for (auto offset = 0; offset < blockSize;)
        {
            const auto at = phraseAt (blockStart + offset);

            if (at.inStep == 0)
                engine->noteOn (at.step.note, at.step.velocity, at.legato);
            else if (at.releases())
                engine->allNotesOff();

            const auto count = std::min (blockSize - offset, at.samplesToNextBoundary());
            engine->render (buffer, offset, count);
            offset += count;
        }
    }

    juce::AudioProcessorValueTreeState& state;
    std::unique_ptr<vantles::engine::VoiceEngine> engine;
};

/** The whole processor, fed the MIDI a host would send, with controller sweeps, and its scope drained. */
struct ProcessorPath final : Path
{
    void start (const Settings& settings) override
    {
        processor = std::make_unique<VantlesAudioProcessor>();
        apply (processor->apvts, settings);
        processor->beginLearn ("filterCutoff"); // the mod wheel also drives a learned parameter
        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);
        sinceScope = 0;
    }

    void renderBlock (juce::AudioBuffer<float>& buffer, int blockStart) override
    {
        midi.clear();

        // The wheels go first, so that a note starting at the same sample hears their new positions.
        for (auto offset = (wheelInterval - blockStart % wheelInterval) % wheelInterval; offset < blockSize; offset += wheelInterval)
        {
            const auto phase = ((blockStart + offset) / wheelInterval) % 128;
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, phase), offset);
            midi.addEvent (juce::MidiMessage::pitchWheel (1, phase * 128), offset);
        }

        // A tied step's key stays down until the next one is pressed, so the two play legato.
        for (auto offset = 0; offset < blockSize;)
        {
            const auto at = phraseAt (blockStart + offset);

            if (at.inStep == 0)
            {
                midi.addEvent (juce::MidiMessage::noteOn (1, at.step.note, at.step.velocity), offset);

                if (at.legato)
                    midi.addEvent (juce::MidiMessage::noteOff (1, at.previous.note), offset);
            }
            else if (at.releases())
            {
                midi.addEvent (juce::MidiMessage::noteOff (1, at.step.note), offset);
            }

            offset += at.samplesToNextBoundary();
        }

        processor->processBlock (buffer, midi);

        if ((sinceScope += blockSize) >= scopeInterval)
        {
            sinceScope -= scopeInterval;
            processor->readScope (scope.data());
        }
    }

    std::unique_ptr<VantlesAudioProcessor> processor;
    juce::MidiBuffer midi;
    std::vector<float> scope = std::vector<float> (1024);
    int sinceScope = 0;
};

struct Result
{
    double factor;
    std::uint64_t checksum;
};

/** Sets the patch, plays the phrase once along the path and returns the CPU seconds it took and a checksum of the
    output, whose channels it also appends to `output` when one is given. */
std::pair<double, std::uint64_t> play (Path& path, const Settings& settings, std::vector<std::vector<float>>* output = nullptr)
{
    path.start (settings);

    juce::AudioBuffer<float> buffer (2, blockSize);
    const auto total = static_cast<int> (seconds * sampleRate);
    std::uint64_t checksum = 1469598103934665603ull;

    const auto started = std::clock();

    for (int blockStart = 0; blockStart < total; blockStart += blockSize)
    {
        path.renderBlock (buffer, blockStart);

        for (int channel = 0; channel < 2; ++channel)
        {
            const auto* samples = buffer.getReadPointer (channel);

            if (output != nullptr)
                (*output)[(size_t) channel].insert ((*output)[(size_t) channel].end(), samples, samples + blockSize);

            for (int i = 0; i < blockSize; ++i)
            {
                std::uint32_t bits;
                std::memcpy (&bits, samples + i, sizeof (bits));
                checksum = (checksum ^ bits) * 1099511628211ull;
            }
        }
    }

    const auto cpuSeconds = static_cast<double> (std::clock() - started) / CLOCKS_PER_SEC;
    return { cpuSeconds, checksum };
}

Result measure (Path& path, const Settings& settings)
{
    std::vector<double> factors;
    std::uint64_t checksum = 0;

    for (int run = 0; run < runs; ++run)
    {
        const auto [cpuSeconds, sum] = play (path, settings);
        factors.push_back (seconds / std::max (cpuSeconds, 1.0e-9));
        checksum = sum;
    }

    std::sort (factors.begin(), factors.end());
    return { factors[factors.size() / 2], checksum };
}

/** Records the output of one untimed run at path, or when a recording of the same length is there, prints the
    largest absolute difference from it and the largest level difference in a third-octave band. */
void compareWithReference (Path& path, const Settings& settings, const juce::String& file)
{
    std::vector<std::vector<float>> output (2);
    play (path, settings, &output);
    const auto result = vantles::bench::compareWithRecording (output, file.toStdString(), sampleRate);

    if (result.recorded)
        std::printf ("  recorded %s\n", file.toRawUTF8());
    else
        std::printf ("  largest difference from %s: %.3g (peak level %.3g), largest third-octave band difference %.3g dB\n",
                     file.toRawUTF8(), result.largestDifference, result.peak, result.largestBandDifference);
}
} // namespace

// Optional arguments: the seconds to render, the number of runs, the one path to play ("light", "heavy", "max" or
// "processor"; "" for all) and the path prefix of the reference recordings.
int main (int argc, char** argv)
{
    if (argc > 1)
        seconds = std::max (1.0, std::atof (argv[1]));

    if (argc > 2)
        runs = std::max (1, std::atoi (argv[2]));

    juce::ScopedJuceInitialiser_GUI juce;
    VantlesAudioProcessor processor; // owns the parameters the engine alone reads
    EnginePath engine (processor.apvts);
    ProcessorPath processorPath;

    const Settings light {};

    const Settings heavy {
        { "osc1Wave", 5.0f }, { "osc1DcwDepth", 0.8f }, { "osc1DcwDecay", 0.4f }, { "osc1DcwSustain", 0.3f },
        { "osc2Wave", 7.0f }, { "osc2DcwDepth", 0.6f }, { "osc2Level", -3.0f }, { "osc2Detune", 7.0f }, { "stereoMode", 0.0f },
        { "subMode", 1.0f }, { "subWave", 3.0f }, { "subDcwDepth", 0.5f }, { "subLevel", -6.0f },
        { "noiseColour", 1.0f }, { "noiseLevel", -24.0f }, { "noiseRouting", 0.3f },
        { "driveMode", 2.0f }, { "drive", 12.0f }, { "drivePosition", 0.0f },
        { "filterModel", 0.0f }, { "filterCutoff", 400.0f }, { "filterReso", 0.7f }, { "filterEnvAmount", 36.0f },
        { "filterDecay", 0.3f }, { "filterSustain", 0.2f },
        { "lfo1Rate", 5.0f }, { "lfo1Depth", 0.7f }, { "glideTime", 0.05f },
        { "mod2Source", 5.0f }, { "mod2Dest", 1.0f }, { "mod2Amount", 0.2f },
        { "mod3Source", 2.0f }, { "mod3Dest", 4.0f }, { "mod3Amount", 0.3f },
        { "mod4Source", 6.0f }, { "mod4Dest", 2.0f }, { "mod4Amount", 0.4f }, { "matrix4Curve", 1.0f },
    };

    // Every feature that costs something on at once: drift, sync, the tb303 model, diode drive after the filter,
    // square waves, glide, auto make-up, and the LFO on pitch and drive.
    const Settings max {
        { "osc1Wave", 1.0f }, { "osc1DcwDepth", 0.7f }, { "osc1DcwDecay", 0.3f }, { "osc1DcwSustain", 0.4f },
        { "osc2Wave", 1.0f }, { "osc2DcwDepth", 0.5f }, { "osc2Level", -2.0f }, { "osc2Detune", 12.0f }, { "stereoMode", 0.0f },
        { "syncOsc2", 1.0f }, { "oscDrift", 0.6f },
        { "subMode", 1.0f }, { "subWave", 1.0f }, { "subDcwDepth", 0.4f }, { "subLevel", -8.0f }, { "subRouting", 1.0f },
        { "noiseColour", 1.0f }, { "noiseLevel", -30.0f }, { "noiseRouting", 0.5f },
        { "driveMode", 1.0f }, { "drive", 9.0f }, { "drivePosition", 1.0f }, { "driveAutoMakeup", 1.0f },
        { "filterModel", 1.0f }, { "filterCutoff", 600.0f }, { "filterReso", 0.8f }, { "filterEnvAmount", 30.0f },
        { "filterDecay", 0.25f }, { "filterSustain", 0.3f },
        { "lfo1Rate", 5.5f }, { "lfo1Depth", 0.8f }, { "glideTime", 0.08f },
        { "mod2Source", 5.0f }, { "mod2Dest", 7.0f }, { "mod2Amount", 0.02f },
        { "mod3Source", 5.0f }, { "mod3Dest", 2.0f }, { "mod3Amount", 0.3f },
        { "mod4Source", 6.0f }, { "mod4Dest", 1.0f }, { "mod4Amount", 0.2f }, { "matrix4Curve", 1.0f },
    };

    const Settings lightLegato { { "legato", 1.0f } };

    const juce::String only (argc > 3 ? argv[3] : "");

    if (argc > 4)
        referencePath = argv[4];

    struct Run
    {
        const char* name;
        const Settings& settings;
        Path& path;
    };

    for (const auto& run : { Run { "light", light, engine }, Run { "heavy", heavy, engine }, Run { "max", max, engine },
                             Run { "processor", lightLegato, processorPath } })
    {
        if (only.isNotEmpty() && only != run.name)
            continue;

        const auto result = measure (run.path, run.settings);
        std::printf ("%s: %.1fx real time (median of %d runs of %.0f s), checksum %016llx\n", run.name, result.factor, runs, seconds,
                     static_cast<unsigned long long> (result.checksum));

        if (referencePath.isNotEmpty())
            compareWithReference (run.path, run.settings, referencePath + "-" + run.name + ".raw");
    }

    if (processorPath.processor != nullptr)
        std::printf ("processor CPU figure: %.2f %%\n", static_cast<double> (processorPath.processor->cpuLoadPercent.load()));

    return 0;
}
