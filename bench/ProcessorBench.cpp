// Plays 60 seconds of a MIDI phrase through the whole processor path (MIDI in, held-note stack, processBlock,
// scope write, and the scope drained as the editor would) at 48 kHz in blocks of 256 samples, and prints the
// real-time factor (seconds of audio per second of CPU time) as the median of five runs.

#include "processor/VantlesAudioProcessor.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr int stepLength = 6000; // a sixteenth note at 120 BPM
constexpr int gateLength = 4200;
constexpr int wheelInterval = 480; // a controller sweep every 10 ms
constexpr int scopeInterval = 1584; // the scope's 33 ms timer

/** One step of the phrase; a tied step holds its key until the next one is down, so the two play legato. */
struct Step
{
    int note;
    int velocity;
    bool tie;
};

constexpr Step phrase[] = {
    { 36, 127, false }, { 48, 76, false }, { 43, 100, true }, { 46, 90, false },
    { 36, 115, false }, { 51, 64, true },  { 48, 100, false }, { 39, 127, false },
};

/** The MIDI a host would send for the samples [start, start + blockSize) of the phrase. */
void fillBlock (juce::MidiBuffer& midi, int start)
{
    midi.clear();

    for (auto i = 0; i < blockSize; ++i)
    {
        const auto time = start + i;
        const auto index = (size_t) (time / stepLength) % std::size (phrase);
        const auto& step = phrase[index];
        const auto& previous = phrase[(index + std::size (phrase) - 1) % std::size (phrase)];

        if (time % stepLength == 0)
        {
            midi.addEvent (juce::MidiMessage::noteOn (1, step.note, (juce::uint8) step.velocity), i);

            if (previous.tie && time > 0)
                midi.addEvent (juce::MidiMessage::noteOff (1, previous.note), i);
        }
        else if (time % stepLength == gateLength && ! step.tie)
        {
            midi.addEvent (juce::MidiMessage::noteOff (1, step.note), i);
        }

        if (time % wheelInterval == 0)
        {
            const auto phase = (time / wheelInterval) % 128;
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, phase), i);
            midi.addEvent (juce::MidiMessage::pitchWheel (1, phase * 128), i);
        }
    }
}

double playOnce (VantlesAudioProcessor& processor, double seconds)
{
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    std::vector<float> scope (1024);
    const auto total = (int) (seconds * sampleRate);
    auto sinceScope = 0;

    const auto started = std::clock();

    for (auto start = 0; start < total; start += blockSize)
    {
        fillBlock (midi, start);
        processor.processBlock (buffer, midi);

        if ((sinceScope += blockSize) >= scopeInterval)
        {
            sinceScope -= scopeInterval;
            processor.readScope (scope.data());
        }
    }

    return (double) (std::clock() - started) / CLOCKS_PER_SEC;
}
} // namespace

// Optional arguments, for profiling: the seconds to render and the number of runs.
int main (int argc, char** argv)
{
    const auto seconds = argc > 1 ? std::max (1.0, std::atof (argv[1])) : 60.0;
    const auto runs = argc > 2 ? std::max (1, std::atoi (argv[2])) : 5;

    juce::ScopedJuceInitialiser_GUI juce;
    VantlesAudioProcessor processor;
    processor.apvts.getParameter ("legato")->setValueNotifyingHost (1.0f);
    processor.beginLearn ("filterCutoff"); // the mod wheel also drives a learned parameter

    std::vector<double> factors;

    for (auto run = 0; run < runs; ++run)
        factors.push_back (seconds / std::max (playOnce (processor, seconds), 1.0e-9));

    std::sort (factors.begin(), factors.end());
    std::printf ("processor: %.1fx real time (median of %d runs of %.0f s), CPU figure %.2f %%\n", factors[factors.size() / 2], runs,
                 seconds, (double) processor.cpuLoadPercent.load());
    return 0;
}
