// Renders 60 seconds of a fixed monophonic phrase through the voice engine at 48 kHz in blocks of 256 samples,
// for a light and a heavy patch, and prints the real-time factor (seconds of audio per second of CPU time) as the
// median of five runs, with a checksum of the output so that optimisations can be shown not to change the sound.
// Given a reference path, it also records the output there, or compares with a recording already there and prints
// the largest sample difference, which shows how far an approximation moves the sound.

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
#include <fstream>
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

void apply (juce::AudioProcessorValueTreeState& state, const Settings& settings)
{
    for (auto* parameter : state.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            ranged->setValueNotifyingHost (ranged->getDefaultValue());

    for (const auto& [id, value] : settings)
        if (auto* parameter = state.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

struct Result
{
    double factor;
    std::uint64_t checksum;
};

/** Plays the phrase once and returns the CPU seconds it took and a checksum of the output, which it also appends to
    `output` when one is given. */
std::pair<double, std::uint64_t> play (juce::AudioProcessorValueTreeState& state, std::vector<float>* output = nullptr)
{
    auto engine = std::make_unique<vantles::engine::VoiceEngine> (state);
    engine->prepare (sampleRate, blockSize);
    engine->tempoBpm = 120.0f;

    juce::AudioBuffer<float> buffer (2, blockSize);
    const auto total = static_cast<int> (seconds * sampleRate);
    std::uint64_t checksum = 1469598103934665603ull;

    const auto started = std::clock();

    for (int blockStart = 0; blockStart < total; blockStart += blockSize)
    {
        buffer.clear();
        auto position = 0;

        // Render up to each note boundary inside the block, handle it, carry on.
        while (position < blockSize)
        {
            const auto time = blockStart + position;
            const auto inStep = time % stepLength;
            const auto stepIndex = static_cast<size_t> (time / stepLength);
            const auto step = phrase[stepIndex % std::size (phrase)];
            const auto previous = phrase[(stepIndex + std::size (phrase) - 1) % std::size (phrase)];

            if (inStep == 0)
                engine->noteOn (step.note, step.velocity, previous.tie && time > 0);
            else if (inStep == gateLength && ! step.tie)
                engine->allNotesOff();

            const auto nextBoundary = inStep < gateLength ? gateLength - inStep : stepLength - inStep;
            const auto count = std::min (blockSize - position, nextBoundary);
            engine->render (buffer, position, count);
            position += count;
        }

        for (int channel = 0; channel < 2; ++channel)
        {
            const auto* samples = buffer.getReadPointer (channel);

            if (output != nullptr)
                output->insert (output->end(), samples, samples + blockSize);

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

Result measure (juce::AudioProcessorValueTreeState& state, const Settings& settings)
{
    apply (state, settings);
    std::vector<double> factors;
    std::uint64_t checksum = 0;

    for (int run = 0; run < runs; ++run)
    {
        const auto [cpuSeconds, sum] = play (state);
        factors.push_back (seconds / std::max (cpuSeconds, 1.0e-9));
        checksum = sum;
    }

    std::sort (factors.begin(), factors.end());
    return { factors[factors.size() / 2], checksum };
}

/** Records the output of one untimed run at path, or when a recording of the same length is there, prints the
    largest absolute difference from it. */
void compareWithReference (juce::AudioProcessorValueTreeState& state, const Settings& settings, const juce::String& path)
{
    apply (state, settings);
    std::vector<float> output;
    play (state, &output);
    const auto bytes = static_cast<std::streamsize> (output.size() * sizeof (float));

    std::vector<float> reference (output.size());
    std::ifstream in (path.toStdString(), std::ios::binary);

    if (! in.read (reinterpret_cast<char*> (reference.data()), bytes) || in.peek() != std::ifstream::traits_type::eof())
    {
        std::ofstream (path.toStdString(), std::ios::binary).write (reinterpret_cast<const char*> (output.data()), bytes);
        std::printf ("  recorded %s\n", path.toRawUTF8());
        return;
    }

    auto largest = 0.0;
    auto peak = 0.0;

    for (size_t i = 0; i < output.size(); ++i)
    {
        largest = std::max (largest, std::abs (static_cast<double> (output[i]) - static_cast<double> (reference[i])));
        peak = std::max (peak, std::abs (static_cast<double> (reference[i])));
    }

    std::printf ("  largest difference from %s: %.3g (peak level %.3g)\n", path.toRawUTF8(), largest, peak);
}
} // namespace

// Optional arguments: the seconds to render, the number of runs, the one patch to play ("" for both) and the path
// prefix of the reference recordings.
int main (int argc, char** argv)
{
    if (argc > 1)
        seconds = std::max (1.0, std::atof (argv[1]));

    if (argc > 2)
        runs = std::max (1, std::atoi (argv[2]));

    juce::ScopedJuceInitialiser_GUI juce;
    VantlesAudioProcessor processor;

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

    const juce::String only (argc > 3 ? argv[3] : "");

    if (argc > 4)
        referencePath = argv[4];

    for (const auto& [name, settings] : { std::pair { "light", &light }, std::pair { "heavy", &heavy } })
    {
        if (only.isNotEmpty() && only != name)
            continue;

        const auto result = measure (processor.apvts, *settings);
        std::printf ("%s: %.1fx real time (median of %d runs of %.0f s), checksum %016llx\n", name, result.factor, runs, seconds,
                     static_cast<unsigned long long> (result.checksum));

        if (referencePath.isNotEmpty())
            compareWithReference (processor.apvts, *settings, referencePath + "-" + name + ".raw");
    }

    return 0;
}
