// Plays every factory preset through the processor with the standard phrase of its category, writes one WAV per
// preset and a spectrogram sheet of all of them into the folder given on the command line, and prints a table of
// levels, DC offset, silence and the nearest other preset by spectral distance.
//   PresetAudit <output folder>

#include "../tests/PresetPhrase.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_graphics/juce_graphics.h>

#include <cstdio>

namespace
{
using namespace vantles::test;

constexpr double sampleRate = 44100.0;
constexpr int tileWidth = 240;
constexpr int tileHeight = 120;
constexpr int labelHeight = 14;
constexpr int columns = 8;
constexpr size_t spectrogramRows = 96;

struct Rendered
{
    juce::String fileName;
    juce::String categoryId;
    juce::AudioBuffer<float> audio;
    std::vector<float> profile;
};

float toDb (double gain)
{
    return juce::Decibels::gainToDecibels ((float) gain, -120.0f);
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio)
{
    file.deleteFile();
    auto stream = file.createOutputStream();

    if (stream == nullptr)
        return false;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, 2, 24, {}, 0));

    if (writer == nullptr)
        return false;

    stream.release(); // the writer owns the stream now
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

// Dark blue through orange to pale yellow, by level from the floor to full scale.
juce::Colour heat (float db)
{
    const auto t = juce::jlimit (0.0f, 1.0f, (db - phrase::profileFloorDb) / -phrase::profileFloorDb);
    const auto cold = juce::Colour (0xff0b0d2a);
    const auto warm = juce::Colour (0xffd0542a);
    const auto hot = juce::Colour (0xfffff3b0);
    return t < 0.6f ? cold.interpolatedWith (warm, t / 0.6f) : warm.interpolatedWith (hot, (t - 0.6f) / 0.4f);
}

void drawTile (juce::Graphics& g, const Rendered& preset, juce::Rectangle<int> area)
{
    const auto spectrum = area.withTrimmedTop (labelHeight);
    const auto hop = juce::jmax (1, preset.audio.getNumSamples() / spectrum.getWidth());

    for (auto x = 0; x < spectrum.getWidth(); ++x)
    {
        const auto bands = phrase::bandPowersDb<spectrogramRows> (preset.audio, x * hop, sampleRate);

        for (size_t row = 0; row < spectrogramRows; ++row)
        {
            const auto top = spectrum.getBottom() - (int) ((row + 1) * (size_t) spectrum.getHeight() / spectrogramRows);
            const auto bottom = spectrum.getBottom() - (int) (row * (size_t) spectrum.getHeight() / spectrogramRows);
            g.setColour (heat (bands[row]));
            g.fillRect (spectrum.getX() + x, top, 1, bottom - top);
        }
    }

    g.setColour (juce::Colours::white);
    g.setFont (12.0f);
    g.drawText (preset.fileName.upToLastOccurrenceOf (".", false, false) + "  (" + preset.categoryId + ")",
                area.withHeight (labelHeight).reduced (3, 0), juce::Justification::centredLeft);
}

bool writeSheet (const juce::File& file, const std::vector<Rendered>& presets)
{
    const auto rows = ((int) presets.size() + columns - 1) / columns;
    juce::Image sheet (juce::Image::RGB, columns * tileWidth, juce::jmax (1, rows) * (tileHeight + labelHeight), true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colours::black);

    for (size_t i = 0; i < presets.size(); ++i)
    {
        const auto column = (int) i % columns;
        const auto row = (int) i / columns;
        drawTile (g, presets[i],
                  {column * tileWidth, row * (tileHeight + labelHeight), tileWidth - 2, tileHeight + labelHeight - 2});
    }

    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (sheet, stream);
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: PresetAudit <output folder>\n");
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    if (!folder.createDirectory())
    {
        std::fprintf (stderr, "cannot create %s\n", folder.getFullPathName().toRawUTF8());
        return 1;
    }

    std::vector<Rendered> presets;

    for (const auto& category : vantles::presets::Catalogue::load().categories)
    {
        for (const auto& entry : category.entries)
        {
            Rendered preset{entry.xml,
                            category.id,
                            phrase::renderFactoryPreset (entry.xml, phrase::kindForCategory (category.id), sampleRate),
                            {}};
            preset.profile = phrase::spectralProfile (preset.audio, sampleRate);

            if (!writeWav (folder.getChildFile (entry.xml.upToLastOccurrenceOf (".", false, false) + ".wav"),
                           preset.audio))
                std::fprintf (stderr, "could not write the WAV of %s\n", entry.xml.toRawUTF8());

            presets.push_back (std::move (preset));
        }
    }

    std::printf ("%-24s %-16s %8s %8s %8s %6s  %-24s %7s\n", "preset", "category", "peak dB", "rms dB", "dc dB",
                 "silent", "nearest", "dist dB");

    auto lowestPeak = 0.0f;
    auto highestPeak = -120.0f;
    auto closest = std::numeric_limits<float>::max();
    juce::String closestPair;

    for (size_t i = 0; i < presets.size(); ++i)
    {
        const auto& audio = presets[i].audio;
        const auto samples = audio.getNumSamples();
        auto peak = 0.0f;
        auto sumSquares = 0.0;
        auto sum = 0.0;

        for (auto channel = 0; channel < 2; ++channel)
        {
            peak = juce::jmax (peak, audio.getMagnitude (channel, 0, samples));

            for (auto j = 0; j < samples; ++j)
            {
                sumSquares += juce::square ((double) audio.getSample (channel, j));
                sum += audio.getSample (channel, j);
            }
        }

        auto nearest = i;
        auto distance = std::numeric_limits<float>::max();

        for (size_t k = 0; k < presets.size(); ++k)
        {
            if (k == i)
                continue;

            const auto d = phrase::spectralDistance (presets[i].profile, presets[k].profile);

            if (d < distance)
            {
                distance = d;
                nearest = k;
            }
        }

        const auto peakDb = toDb (peak);
        lowestPeak = juce::jmin (lowestPeak, peakDb);
        highestPeak = juce::jmax (highestPeak, peakDb);

        if (distance < closest)
        {
            closest = distance;
            closestPair = presets[i].fileName + " / " + presets[nearest].fileName;
        }

        std::printf ("%-24s %-16s %8.1f %8.1f %8.1f %6s  %-24s %7.1f\n", presets[i].fileName.toRawUTF8(),
                     presets[i].categoryId.toRawUTF8(), peakDb, toDb (std::sqrt (sumSquares / (2.0 * samples))),
                     toDb (std::abs (sum / (2.0 * samples))), peak < 1.0e-4f ? "yes" : "no",
                     presets[nearest].fileName.toRawUTF8(), distance);
    }

    std::printf ("\n%d presets, peaks from %.1f to %.1f dBFS, closest pair %s at %.1f dB\n", (int) presets.size(),
                 lowestPeak, highestPeak, closestPair.toRawUTF8(), closest);

    if (!writeSheet (folder.getChildFile ("spectrograms.png"), presets))
    {
        std::fprintf (stderr, "could not write the spectrogram sheet\n");
        return 1;
    }

    return 0;
}
