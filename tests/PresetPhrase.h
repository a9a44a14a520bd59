#pragma once

#include "AudioMeasures.h"

#include "presets/Catalogue.h"
#include "processor/VantlesAudioProcessor.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <numeric>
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

/** Notes played one after another, each starting while the one before still sounds (held, overlapping, or in its
    release), at different velocities: what a phase restart or a level that jumps at a note start would spoil. */
inline std::vector<Note> retriggerNotesFor (Kind kind)
{
    const auto root = kind == Kind::bass || kind == Kind::hits ? 36 : 48;
    return {{0.00, 0.45, root, 100}, {0.45, 0.85, root - 5, 60}, {0.80, 1.20, root + 7, 127}, {1.23, 1.60, root, 85}};
}

/** Where a note starts, in samples. */
inline int startSample (const Note& note, double sampleRate)
{
    return (int) (note.start * sampleRate + 0.5);
}

/** Notes as timed MIDI with the controllers at rest; with a swell, the mod wheel and the pressure rise at the end. */
inline juce::MidiBuffer midiFor (const std::vector<Note>& notes, double sampleRate, bool swell)
{
    const auto at = [sampleRate] (double seconds) { return (int) (seconds * sampleRate + 0.5); };
    juce::MidiBuffer midi;

    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 0), 0);
    midi.addEvent (juce::MidiMessage::channelPressureChange (1, 0), 0);
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 8192), 0);

    // A note ending where the next one starts is released first, so the next one retriggers instead of tying.
    for (const auto& note : notes)
        midi.addEvent (juce::MidiMessage::noteOff (1, note.number), at (note.end));

    for (const auto& note : notes)
        midi.addEvent (juce::MidiMessage::noteOn (1, note.number, (juce::uint8) note.velocity), at (note.start));

    if (swell)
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

/** The category's phrase as timed MIDI: melodies end with a mod-wheel and pressure swell. */
inline juce::MidiBuffer midiFor (Kind kind, double sampleRate)
{
    return midiFor (notesFor (kind), sampleRate, kind == Kind::lead);
}

/** Plays timed MIDI through a freshly prepared processor and returns the stereo result. */
inline juce::AudioBuffer<float> render (VantlesAudioProcessor& processor, const juce::MidiBuffer& midi, double seconds,
                                        double sampleRate)
{
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    const auto total = (int) (seconds * sampleRate);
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

/** Renders timed MIDI through a fresh processor holding a factory preset, so nothing played before can colour it. */
inline juce::AudioBuffer<float> renderFactoryPreset (const juce::String& fileName, const juce::MidiBuffer& midi,
                                                     double seconds, double sampleRate)
{
    VantlesAudioProcessor processor;

    if (const auto document = presets::factoryPresetDocument (fileName))
        processor.applyPresetState (*document);

    return render (processor, midi, seconds, sampleRate);
}

/** A factory preset playing its category's phrase. */
inline juce::AudioBuffer<float> renderFactoryPreset (const juce::String& fileName, Kind kind, double sampleRate)
{
    return renderFactoryPreset (fileName, midiFor (kind, sampleRate), lengthSeconds, sampleRate);
}

constexpr double retriggerSeconds = 1.8;

/** A factory preset playing the retrigger notes of its category. */
inline juce::AudioBuffer<float> renderRetrigger (const juce::String& fileName, Kind kind, double sampleRate)
{
    return renderFactoryPreset (fileName, midiFor (retriggerNotesFor (kind), sampleRate, false), retriggerSeconds,
                                sampleRate);
}

/** How far the loudest click of the retrigger notes stands above the sound around it, in dB. */
inline double largestRetriggerClickDb (const juce::AudioBuffer<float>& audio, Kind kind, double sampleRate)
{
    const auto notes = retriggerNotesFor (kind);
    auto largest = -120.0;

    for (size_t i = 1; i < notes.size(); ++i)
        largest =
            juce::jmax (largest, measure::clickAtNoteStart (audio, startSample (notes[i], sampleRate), sampleRate));

    return largest;
}

/** Limits every factory preset keeps. */
constexpr double clickLimitDb = 6.0;        // a step this far above the sound around a note start is a click
constexpr double truePeakLimitDb = -1.0;    // held notes anywhere on the keyboard
constexpr double loudnessToleranceDb = 2.0; // around the category's target
constexpr float largestDcOffset = 0.001f;   // -60 dB, the mean of a phrase

/** The integrated loudness a category's presets are matched to with their phrase; percussion sits lower. */
inline double loudnessTargetLufs (const juce::String& categoryId)
{
    return categoryId == "percussion" ? -18.0 : -14.0;
}

/** The held notes of the range check: every C from C1 to C7. */
constexpr std::array<int, 7> rangeNotes{24, 36, 48, 60, 72, 84, 96};

/** A held note's settings: the controllers a preset's matrix listens to go to both ends, the others stay at rest. */
struct HeldNote
{
    int number = 60;
    int modWheel = 0;
    int aftertouch = 0;
};

/** What the range check plays for one preset, and for how long: long enough for the amplitude envelope to settle
    and for one whole cycle of an LFO that the matrix uses. */
struct RangePlan
{
    std::vector<HeldNote> notes;
    double heldSeconds = 1.0;
    double releaseSeconds = 0.3;
};

inline RangePlan rangePlanFor (const juce::XmlElement& document)
{
    std::map<juce::String, double> values;

    for (const auto* param : document.getChildWithTagNameIterator ("PARAM"))
        values[param->getStringAttribute ("id")] = param->getDoubleAttribute ("value");

    const auto value = [&values] (const char* id, double fallback)
    {
        const auto found = values.find (id);
        return found != values.end() ? found->second : fallback;
    };

    auto usesWheel = false, usesPressure = false, usesLfo = false;

    for (auto slot = 1; slot <= 4; ++slot)
    {
        const auto prefix = "mod" + juce::String (slot);

        if ((int) value ((prefix + "Dest").toRawUTF8(), 0.0) == 0 ||
            value ((prefix + "Amount").toRawUTF8(), 0.0) == 0.0)
            continue;

        const auto source = (int) value ((prefix + "Source").toRawUTF8(), 0.0);
        usesWheel = usesWheel || source == 3;
        usesPressure = usesPressure || source == 4;
        usesLfo = usesLfo || source == 5;
    }

    RangePlan plan;
    plan.heldSeconds = juce::jmax (1.0, value ("ampAttack", 0.005) + value ("ampDecay", 0.1) + 0.3);

    if (usesLfo)
    {
        // A synced LFO is at most a whole bar long, 2 s at the session's 120 BPM.
        const auto cycle = (int) value ("lfo1Sync", 0.0) == 1 ? 2.0 : 1.0 / juce::jmax (0.05, value ("lfo1Rate", 1.0));
        plan.heldSeconds = juce::jmax (plan.heldSeconds, cycle + 0.3);
    }

    plan.heldSeconds = juce::jmin (plan.heldSeconds, 9.0);
    plan.releaseSeconds = juce::jlimit (0.05, 0.5, value ("ampRelease", 0.2));

    for (const auto number : rangeNotes)
        for (const auto wheel : usesWheel ? std::vector<int>{0, 127} : std::vector<int>{0})
            for (const auto pressure : usesPressure ? std::vector<int>{0, 127} : std::vector<int>{0})
                plan.notes.push_back ({number, wheel, pressure});

    return plan;
}

/** One held note of the range check and its true peak in dBFS. */
struct HeldNotePeak
{
    HeldNote note;
    double truePeakDb = -120.0;
};

/** The true peak of each held note of a preset's range check. */
inline std::vector<HeldNotePeak> heldNotePeaks (const juce::String& fileName, double sampleRate)
{
    std::vector<HeldNotePeak> result;
    const auto document = presets::factoryPresetDocument (fileName);

    if (document == nullptr)
        return result;

    const auto plan = rangePlanFor (*document);

    for (const auto& note : plan.notes)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, note.modWheel), 0);
        midi.addEvent (juce::MidiMessage::channelPressureChange (1, note.aftertouch), 0);
        midi.addEvent (juce::MidiMessage::noteOn (1, note.number, (juce::uint8) 127), 0);
        midi.addEvent (juce::MidiMessage::noteOff (1, note.number), (int) (plan.heldSeconds * sampleRate));

        const auto audio = renderFactoryPreset (fileName, midi, plan.heldSeconds + plan.releaseSeconds, sampleRate);
        result.push_back ({note, (double) juce::Decibels::gainToDecibels (measure::truePeak (audio), -120.0f)});
    }

    return result;
}

/** The loudest of a preset's held notes. */
inline HeldNotePeak loudestHeldNote (const std::vector<HeldNotePeak>& peaks)
{
    HeldNotePeak loudest;

    for (const auto& peak : peaks)
        if (peak.truePeakDb > loudest.truePeakDb)
            loudest = peak;

    return loudest;
}

constexpr int fftOrder = 11;
constexpr int fftSize = 1 << fftOrder;
constexpr int profileBands = 32;
constexpr int profileSegments = 16;
constexpr float profileFloorDb = -90.0f;
constexpr double profileRangeDb = 70.0;

/** Closer than this in spectral distance, two presets are the same sound. */
constexpr float smallestDistanceDb = 7.0f;

/** Band powers of one Hann-windowed frame of the mono mix (or of the side signal, half the difference of the
    channels), in bands spaced evenly in log frequency from 40 Hz to 16 kHz, as decibels over full scale. */
template <size_t numBands>
std::array<float, numBands> bandPowersDb (const juce::AudioBuffer<float>& audio, int start, double sampleRate,
                                          bool side = false)
{
    static const juce::dsp::WindowingFunction<float> window ((size_t) fftSize,
                                                             juce::dsp::WindowingFunction<float>::hann, false);
    juce::dsp::FFT fft (fftOrder);
    std::vector<float> data (2 * fftSize, 0.0f);

    for (auto i = 0; i < fftSize && start + i < audio.getNumSamples(); ++i)
        data[(size_t) i] =
            0.5f * (audio.getSample (0, start + i) + (side ? -1.0f : 1.0f) * audio.getSample (1, start + i));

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

/** A coarse picture of a rendering for telling sounds apart: band levels of the mono mix and of the side signal
    over eight stretches of time, in dB relative to the rendering's overall level (so that two sounds matched in
    loudness still differ by their spectrum, its movement and their width), no lower than profileRangeDb below it. */
inline std::vector<float> spectralProfile (const juce::AudioBuffer<float>& audio, double sampleRate)
{
    std::vector<double> powers;
    const auto segmentLength = audio.getNumSamples() / profileSegments;

    for (const auto side : {false, true})
    {
        for (auto segment = 0; segment < profileSegments; ++segment)
        {
            std::array<double, profileBands> sum{};
            auto frames = 0;

            for (auto start = segment * segmentLength; start + fftSize <= (segment + 1) * segmentLength + fftSize / 2;
                 start += fftSize / 2)
            {
                const auto bands = bandPowersDb<profileBands> (audio, start, sampleRate, side);

                for (size_t band = 0; band < bands.size(); ++band)
                    sum[band] += std::pow (10.0, bands[band] / 10.0);

                ++frames;
            }

            for (const auto bandSum : sum)
                powers.push_back (bandSum / juce::jmax (1, frames));
        }
    }

    const auto level =
        10.0 * std::log10 (std::accumulate (powers.begin(), powers.end(), 0.0) / (double) powers.size() + 1.0e-12);
    std::vector<float> profile;

    for (const auto power : powers)
        profile.push_back ((float) juce::jmax (-profileRangeDb, 10.0 * std::log10 (power + 1.0e-12) - level));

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
