#pragma once

#include "presets/Catalogue.h"
#include "processor/VantlesAudioProcessor.h"

#include <BinaryData.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

/** The standard phrase each factory preset is judged by, shared by the preset tests and the preset audit. */
namespace vantles::test::phrase
{
/** What a category is played with: a bass line, a melody, one held note or drum hits. */
enum class Kind
{
    bass,
    lead,
    held,
    hits
};

constexpr double lengthSeconds = 2.0;
constexpr int blockSize = 256;

inline Kind kindForCategory (const juce::String& categoryId)
{
    if (categoryId == "leads" || categoryId == "keys")
        return Kind::lead;

    if (categoryId == "drones" || categoryId == "fx" || categoryId == "experimental")
        return Kind::held;

    if (categoryId == "percussion")
        return Kind::hits;

    return Kind::bass;
}

struct Note
{
    double start;
    double end;
    int number;
    int velocity;
};

// Overlapping notes exercise legato and glide where a preset asks for them.
inline std::vector<Note> notesFor (Kind kind)
{
    switch (kind)
    {
        case Kind::bass:
            return {{0.00, 0.40, 36, 110},
                    {0.50, 0.70, 36, 80},
                    {0.75, 1.05, 43, 100},
                    {1.10, 1.50, 24, 120},
                    {1.40, 1.75, 48, 100}};
        case Kind::lead:
            return {{0.00, 0.45, 60, 100}, {0.40, 0.80, 63, 90}, {0.85, 1.20, 67, 110}, {1.25, 1.75, 72, 120}};
        case Kind::held:
            return {{0.00, 1.60, 48, 100}};
        case Kind::hits:
            return {{0.00, 0.10, 36, 127},
                    {0.50, 0.60, 36, 90},
                    {1.00, 1.10, 36, 110},
                    {1.25, 1.35, 36, 70},
                    {1.50, 1.60, 36, 127}};
    }

    return {};
}

/** The phrase as timed MIDI: controllers start at rest; melodies end with a mod-wheel and pressure swell. */
inline juce::MidiBuffer midiFor (Kind kind, double sampleRate)
{
    const auto at = [sampleRate] (double seconds) { return (int) (seconds * sampleRate + 0.5); };
    juce::MidiBuffer midi;

    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 0), 0);
    midi.addEvent (juce::MidiMessage::channelPressureChange (1, 0), 0);
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 8192), 0);

    for (const auto& note : notesFor (kind))
    {
        midi.addEvent (juce::MidiMessage::noteOn (1, note.number, (juce::uint8) note.velocity), at (note.start));
        midi.addEvent (juce::MidiMessage::noteOff (1, note.number), at (note.end));
    }

    if (kind == Kind::lead)
    {
        for (auto step = 1; step <= 16; ++step)
        {
            const auto position = at (1.25 + 0.03 * step);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, step * 127 / 16), position);
            midi.addEvent (juce::MidiMessage::channelPressureChange (1, step * 127 / 16), position);
        }
    }

    return midi;
}

/** The embedded preset document of a factory file name, or null when it is missing or not XML. */
inline std::unique_ptr<juce::XmlElement> loadFactoryDocument (const juce::String& fileName)
{
    auto size = 0;
    const auto* data = BinaryData::getNamedResource (presets::resourceNameFor (fileName).toRawUTF8(), size);

    if (data == nullptr || size <= 0)
        return nullptr;

    return juce::parseXML (juce::String::fromUTF8 (data, size));
}

/** Plays the phrase through a prepared processor and returns the stereo result. */
inline juce::AudioBuffer<float> render (VantlesAudioProcessor& processor, Kind kind, double sampleRate)
{
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    const auto total = (int) (lengthSeconds * sampleRate);
    const auto midi = midiFor (kind, sampleRate);
    juce::AudioBuffer<float> result (2, total);
    juce::AudioBuffer<float> block (2, blockSize);

    for (auto start = 0; start < total; start += blockSize)
    {
        const auto length = juce::jmin (blockSize, total - start);
        juce::MidiBuffer blockMidi;
        blockMidi.addEvents (midi, start, length, -start);
        block.setSize (2, length, false, false, true);
        processor.processBlock (block, blockMidi);

        for (auto channel = 0; channel < 2; ++channel)
            result.copyFrom (channel, start, block, channel, 0, length);
    }

    return result;
}

/** Renders a factory preset from a fresh processor, so nothing played before can colour it. */
inline juce::AudioBuffer<float> renderFactoryPreset (const juce::String& fileName, Kind kind, double sampleRate)
{
    VantlesAudioProcessor processor;

    if (const auto document = loadFactoryDocument (fileName))
        processor.applyPresetState (*document);

    return render (processor, kind, sampleRate);
}
constexpr int fftOrder = 11;
constexpr int fftSize = 1 << fftOrder;
constexpr int profileBands = 32;
constexpr int profileSegments = 8;
constexpr float profileFloorDb = -90.0f;

/** Band powers of one Hann-windowed frame of the mono mix, in bands spaced evenly in log frequency from
    40 Hz to 16 kHz, as decibels over full scale. */
template <size_t numBands>
std::array<float, numBands> bandPowersDb (const juce::AudioBuffer<float>& audio, int start, double sampleRate)
{
    static const juce::dsp::WindowingFunction<float> window ((size_t) fftSize,
                                                             juce::dsp::WindowingFunction<float>::hann, false);
    juce::dsp::FFT fft (fftOrder);
    std::vector<float> data (2 * fftSize, 0.0f);

    for (auto i = 0; i < fftSize && start + i < audio.getNumSamples(); ++i)
        data[(size_t) i] = 0.5f * (audio.getSample (0, start + i) + audio.getSample (1, start + i));

    window.multiplyWithWindowingTable (data.data(), (size_t) fftSize);
    fft.performFrequencyOnlyForwardTransform (data.data(), true);

    std::array<float, numBands> result{};
    const auto binHz = sampleRate / fftSize;
    // A full-scale sine through the Hann window peaks at a quarter of the frame length.
    const auto fullScale = (double) fftSize * 0.25;

    for (size_t band = 0; band < numBands; ++band)
    {
        const auto low = 40.0 * std::pow (400.0, (double) band / numBands);
        const auto high = 40.0 * std::pow (400.0, (double) (band + 1) / numBands);
        auto power = 0.0;

        for (auto bin = juce::jmax (1, (int) (low / binHz)); bin <= juce::jmin (fftSize / 2, (int) (high / binHz));
             ++bin)
            power += juce::square ((double) data[(size_t) bin] / fullScale);

        result[band] = juce::jmax (profileFloorDb, (float) (10.0 * std::log10 (power + 1.0e-12)));
    }

    return result;
}

/** A coarse picture of a rendering: band levels in dB over eight stretches of time, for telling sounds apart. */
inline std::vector<float> spectralProfile (const juce::AudioBuffer<float>& audio, double sampleRate)
{
    std::vector<float> profile;
    const auto segmentLength = audio.getNumSamples() / profileSegments;

    for (auto segment = 0; segment < profileSegments; ++segment)
    {
        std::array<double, profileBands> sum{};
        auto frames = 0;

        for (auto start = segment * segmentLength; start + fftSize <= (segment + 1) * segmentLength + fftSize / 2;
             start += fftSize / 2)
        {
            const auto bands = bandPowersDb<profileBands> (audio, start, sampleRate);

            for (size_t band = 0; band < bands.size(); ++band)
                sum[band] += std::pow (10.0, bands[band] / 10.0);

            ++frames;
        }

        for (const auto bandSum : sum)
            profile.push_back (
                juce::jmax (profileFloorDb, (float) (10.0 * std::log10 (bandSum / juce::jmax (1, frames) + 1.0e-12))));
    }

    return profile;
}

/** Root-mean-square difference of two profiles, in dB. */
inline float spectralDistance (const std::vector<float>& a, const std::vector<float>& b)
{
    jassert (a.size() == b.size());
    auto sum = 0.0;

    for (size_t i = 0; i < a.size(); ++i)
        sum += juce::square ((double) a[i] - (double) b[i]);

    return (float) std::sqrt (sum / (double) juce::jmax ((size_t) 1, a.size()));
}
} // namespace vantles::test::phrase
