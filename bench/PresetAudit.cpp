// Plays every factory preset through the processor with the standard phrase of its category, writes one WAV per
// preset and a spectrogram sheet of all of them into the folder given on the command line, and prints a table of
// loudness, levels, DC offset, the largest click at a retriggered note, the loudest true peak of held notes from C1
// to C7, stereo correlation, spectral centroid, the strongest partial of a held C3 and the nearest other preset by
// spectral distance, then the loudness of each category and what breaks the limits the preset tests hold.
//   PresetAudit <output folder> [preset file name ...]

#include "../tests/PresetPhrase.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <numeric>

namespace
{
using namespace vantles::test;

// Every rendering and analysis runs at this rate, and the WAVs are written with it, so the files
// play at the speed they were rendered.
constexpr double sampleRate = 44100.0;
constexpr int tileWidth = 240;
constexpr int tileHeight = 120;
constexpr int labelHeight = 14;
constexpr int columns = 8;
// Frequency bands per spectrogram column; drawTile spreads them over the 118 px a tile has below
// its label, so each row gets one or two pixels.
constexpr size_t spectrogramRows = 96;

// Everything measured of one preset while it is rendered, kept so that the table, the
// nearest-preset search and the sheet can use it once all presets are done.
struct Rendered
{
    juce::String fileName;
    juce::String categoryId;
    juce::AudioBuffer<float> audio;
    // Compared with phrase::spectralDistance to find each preset's nearest neighbour.
    std::vector<float> profile;
    double loudness = 0.0;
    double clickDb = 0.0;
    std::vector<phrase::HeldNotePeak> heldNotes;
    // The loudest of heldNotes, chosen by phrase::loudestHeldNote; only its true peak is checked
    // against the limit.
    phrase::HeldNotePeak range;
    double partialRatio = 0.0;
};

// Spectral centroid of the mono mix over the whole rendering.
double centroidHz (const juce::AudioBuffer<float>& audio)
{
    auto weighted = 0.0;
    auto total = 0.0;

    // Only whole frames of fftSize are analysed, so a trailing part shorter than a frame is left
    // out, and a rendering shorter than one frame sums nothing and gives 0 Hz.
    for (auto start = 0; start + phrase::fftSize <= audio.getNumSamples(); start += phrase::fftSize)
    {
        const auto bands = phrase::bandPowersDb<64> (audio, start, sampleRate);

        for (size_t band = 0; band < bands.size(); ++band)
        {
            // The band levels come back in dB and are turned into power, so loud bands dominate
            // the mean.
            const auto power = std::pow (10.0, bands[band] / 10.0);
            // The weight 40 × 400^((k + 0.5) / 64) Hz puts band k at the log midpoint of 64 equal
            // steps from 40 Hz to 16 kHz: band 0 at about 42 Hz, band 63 at about 15.3 kHz.
            weighted += power * 40.0 * std::pow (400.0, (band + 0.5) / 64.0);
            total += power;
        }
    }

    return total > 0.0 ? weighted / total : 0.0;
}

// The strongest partial of a held C3 as a multiple of the note's fundamental.
double strongestPartialRatio (const juce::String& fileName)
{
    juce::MidiBuffer midi;
    // Note 48 is C3 in heldNoteName's numbering. It is held at velocity 100 for the whole
    // one-second rendering, with no note-off.
    midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0);
    const auto audio = phrase::renderFactoryPreset (fileName, midi, 1.0, sampleRate);
    // The measurement starts at sample 27088 (0.8 s less 8192 samples). Dividing by the
    // fundamental of note 48 gives a ratio, so 2.0 means the second harmonic is the strongest.
    return measure::strongestPartialHz (audio, (int) (0.8 * sampleRate) - 8192, sampleRate) / 130.8127826502993;
}

juce::String heldNoteName (const phrase::HeldNote& note)
{
    // Only the octave is computed and C is prefixed, so the held notes are taken to be Cs: 48
    // gives C3 and 96 gives C7.
    auto name = "C" + juce::String (note.number / 12 - 1);

    // Marks a note held with the mod wheel or aftertouch raised, giving for example "C3+w+a" when
    // both are raised.
    if (note.modWheel > 0 || note.aftertouch > 0)
        name << (note.modWheel > 0 ? "+w" : "") << (note.aftertouch > 0 ? "+a" : "");

    return name;
}

float toDb (double gain)
{
    // Silence, and anything below -120 dB, prints as -120 rather than minus infinity.
    return juce::Decibels::gainToDecibels ((float) gain, -120.0f);
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio)
{
    // The file is deleted first because a JUCE file output stream appends to an existing file.
    file.deleteFile();
    auto stream = file.createOutputStream();

    if (stream == nullptr)
        return false;

    juce::WavAudioFormat wav;
    // Two channels at 24 bits, so the audio passed in is expected to have two channels.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), sampleRate, 2, 24, {}, 0));

    // Returning here leaves the stream owned by the unique_ptr, which frees it; release happens
    // only after a writer exists.
    if (writer == nullptr)
        return false;

    stream.release(); // the writer owns the stream now
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

// Dark blue through orange to pale yellow, by level from the floor to full scale.
juce::Colour heat (float db)
{
    // Maps the floor to 0 and 0 dB to 1, clamped, so levels above full scale take the hottest
    // colour and levels under the floor the coldest.
    const auto t = juce::jlimit (0.0f, 1.0f, (db - phrase::profileFloorDb) / -phrase::profileFloorDb);
    const auto cold = juce::Colour (0xff0b0d2a);
    const auto warm = juce::Colour (0xffd0542a);
    const auto hot = juce::Colour (0xfffff3b0);
    // The lower 60 % of the range blends cold into warm and the rest warm into hot: t = 0.3 is
    // halfway to warm, and t = 0.8 is halfway from warm to hot.
    return t < 0.6f ? cold.interpolatedWith (warm, t / 0.6f) : warm.interpolatedWith (hot, (t - 0.6f) / 0.4f);
}

void drawTile (juce::Graphics& g, const Rendered& preset, juce::Rectangle<int> area)
{
    const auto spectrum = area.withTrimmedTop (labelHeight);
    // One analysis frame per pixel column, spaced evenly over the rendering; jmax keeps the hop at
    // 1 when the rendering has fewer samples than the tile is wide.
    const auto hop = juce::jmax (1, preset.audio.getNumSamples() / spectrum.getWidth());

    for (auto x = 0; x < spectrum.getWidth(); ++x)
    {
        const auto bands = phrase::bandPowersDb<spectrogramRows> (preset.audio, x * hop, sampleRate);

        for (size_t row = 0; row < spectrogramRows; ++row)
        {
            // Row 0 is at the bottom. Both edges use the same integer formula, so neighbouring
            // rows meet with no gap and no overlap.
            const auto top = spectrum.getBottom() - (int) ((row + 1) * (size_t) spectrum.getHeight() / spectrogramRows);
            const auto bottom = spectrum.getBottom() - (int) (row * (size_t) spectrum.getHeight() / spectrogramRows);
            g.setColour (heat (bands[row]));
            g.fillRect (spectrum.getX() + x, top, 1, bottom - top);
        }
    }

    g.setColour (juce::Colours::white);
    g.setFont (12.0f);
    // The label is drawn after the spectrogram, in the strip that withTrimmedTop left free above
    // it.
    g.drawText (preset.fileName.upToLastOccurrenceOf (".", false, false) + "  (" + preset.categoryId + ")",
                area.withHeight (labelHeight).reduced (3, 0), juce::Justification::centredLeft);
}

bool writeSheet (const juce::File& file, const std::vector<Rendered>& presets)
{
    // Rounds up, so 17 presets need 3 rows; the jmax below keeps one row when no preset was
    // rendered, so the image never has zero height.
    const auto rows = ((int) presets.size() + columns - 1) / columns;
    juce::Image sheet (juce::Image::RGB, columns * tileWidth, juce::jmax (1, rows) * (tileHeight + labelHeight), true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colours::black);

    for (size_t i = 0; i < presets.size(); ++i)
    {
        const auto column = (int) i % columns;
        const auto row = (int) i / columns;
        // Each tile is 2 px narrower and shorter than its cell, which leaves black gutters from
        // fillAll between the tiles.
        drawTile (g, presets[i],
                  {column * tileWidth, row * (tileHeight + labelHeight), tileWidth - 2, tileHeight + labelHeight - 2});
    }

    // Deleted first for the same reason as in writeWav: the stream would otherwise append.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (sheet, stream);
}
} // namespace

int main (int argc, char* argv[])
{
    // Exit code 2 means a usage error and 1 means output could not be written; presets that break
    // the limits do not change the exit code.
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: PresetAudit <output folder> [preset file name ...]\n");
        return 2;
    }

    // Initialises JUCE's GUI classes for the whole run and shuts them down when main returns.
    juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    if (!folder.createDirectory())
    {
        std::fprintf (stderr, "cannot create %s\n", folder.getFullPathName().toRawUTF8());
        return 1;
    }

    // File names given after the folder. When this is empty every catalogue preset is audited;
    // otherwise only entries whose xml name matches one of them exactly.
    juce::StringArray only;

    for (auto i = 2; i < argc; ++i)
        only.add (argv[i]);

    std::vector<Rendered> presets;

    for (const auto& category : vantles::presets::Catalogue::load().categories)
    {
        for (const auto& entry : category.entries)
        {
            if (!only.isEmpty() && !only.contains (entry.xml))
                continue;

            // The main phrase, the retrigger rendering and the click measurement all use the same
            // kind of the category, so they agree for one preset.
            const auto kind = phrase::kindForCategory (category.id);
            Rendered preset;
            preset.fileName = entry.xml;
            preset.categoryId = category.id;
            preset.audio = phrase::renderFactoryPreset (entry.xml, kind, sampleRate);
            preset.profile = phrase::spectralProfile (preset.audio, sampleRate);
            preset.loudness = measure::integratedLoudness (preset.audio, sampleRate);
            const auto retrigger = phrase::renderRetrigger (entry.xml, kind, sampleRate);
            preset.clickDb = phrase::largestRetriggerClickDb (retrigger, kind, sampleRate);
            preset.heldNotes = phrase::heldNotePeaks (entry.xml, sampleRate);
            preset.range = phrase::loudestHeldNote (preset.heldNotes);
            preset.partialRatio = strongestPartialRatio (entry.xml);

            const auto name = entry.xml.upToLastOccurrenceOf (".", false, false);

            // A failed write is only reported: the preset still goes into the table and the sheet.
            if (!writeWav (folder.getChildFile (name + ".wav"), preset.audio) ||
                !writeWav (folder.getChildFile (name + "_retrigger.wav"), retrigger))
                std::fprintf (stderr, "could not write the WAVs of %s\n", entry.xml.toRawUTF8());

            presets.push_back (std::move (preset));
        }
    }

    std::printf ("%-22s %-15s %6s %6s %6s %6s %6s %6s %6s %-7s %5s %6s %6s  %-22s %5s\n", "preset", "category", "LUFS",
                 "peak", "true", "rms", "dc", "click", "range", "at", "corr", "cent", "part", "nearest", "dist");

    // The smallest nearest-preset distance over all presets, and the pair it belongs to, for the
    // summary line.
    auto closest = std::numeric_limits<float>::max();
    juce::String closestPair;
    std::map<juce::String, std::vector<double>> loudnessByCategory;
    juce::StringArray failures;

    for (size_t i = 0; i < presets.size(); ++i)
    {
        const auto& preset = presets[i];
        const auto& audio = preset.audio;
        const auto samples = audio.getNumSamples();
        auto peak = 0.0f;
        auto sumSquares = 0.0;
        auto sum = 0.0;

        // The peak is the larger of the two channels, while the sums run over both channels
        // together, which is why rms and DC below divide by 2 × samples.
        for (auto channel = 0; channel < 2; ++channel)
        {
            peak = juce::jmax (peak, audio.getMagnitude (channel, 0, samples));

            for (auto j = 0; j < samples; ++j)
            {
                sumSquares += juce::square ((double) audio.getSample (channel, j));
                sum += audio.getSample (channel, j);
            }
        }

        // With a single preset no other is found, so nearest stays itself and the distance stays
        // at float max, which never trips the distance limit.
        auto nearest = i;
        auto distance = std::numeric_limits<float>::max();

        for (size_t k = 0; k < presets.size(); ++k)
        {
            if (k == i)
                continue;

            const auto d = phrase::spectralDistance (preset.profile, presets[k].profile);

            if (d < distance)
            {
                distance = d;
                nearest = k;
            }
        }

        // The strict comparison keeps the first pair found on a tie; each pair is met twice, once
        // from each side.
        if (distance < closest)
        {
            closest = distance;
            closestPair = preset.fileName + " / " + presets[nearest].fileName;
        }

        loudnessByCategory[preset.categoryId].push_back (preset.loudness);
        const auto target = phrase::loudnessTargetLufs (preset.categoryId);

        // Fails when loudness lies outside a band of ± loudnessToleranceDb around the category's
        // target.
        if (std::abs (preset.loudness - target) > phrase::loudnessToleranceDb)
            failures.add (preset.fileName + ": loudness " + juce::String (preset.loudness, 1) + " LUFS, target " +
                          juce::String (target, 1));

        if (std::abs (sum / (2.0 * samples)) > phrase::largestDcOffset)
            failures.add (preset.fileName + ": DC offset " + juce::String (toDb (std::abs (sum / (2.0 * samples))), 1) +
                          " dB");

        if (preset.clickDb > phrase::clickLimitDb)
            failures.add (preset.fileName + ": click " + juce::String (preset.clickDb, 1) + " dB");

        if (preset.range.truePeakDb > phrase::truePeakLimitDb)
            failures.add (preset.fileName + ": true peak " + juce::String (preset.range.truePeakDb, 1) + " dBFS at " +
                          heldNoteName (preset.range.note));

        if (distance < phrase::smallestDistanceDb)
            failures.add (preset.fileName + ": " + juce::String (distance, 1) + " dB from " +
                          presets[nearest].fileName);

        std::printf ("%-22s %-15s %6.1f %6.1f %6.1f %6.1f %6.1f %6.1f %6.1f %-7s %5.2f %6.0f %6.2f  %-22s %5.1f\n",
                     preset.fileName.upToLastOccurrenceOf (".", false, false).toRawUTF8(),
                     preset.categoryId.toRawUTF8(), preset.loudness, toDb (peak), toDb (measure::truePeak (audio)),
                     toDb (std::sqrt (sumSquares / (2.0 * samples))), toDb (std::abs (sum / (2.0 * samples))),
                     preset.clickDb, preset.range.truePeakDb, heldNoteName (preset.range.note).toRawUTF8(),
                     measure::correlation (audio), centroidHz (audio), preset.partialRatio,
                     presets[nearest].fileName.upToLastOccurrenceOf (".", false, false).toRawUTF8(), distance);
    }

    // Seeded at 0 and -120 LUFS, so any category's lowest or highest loudness between those values
    // replaces them.
    auto quietest = 0.0, loudest = -120.0;

    std::printf ("\n%-15s %6s %6s %6s %6s %6s\n", "category", "target", "mean", "lowest", "highest", "spread");

    // The map orders the categories by their id.
    for (const auto& [categoryId, values] : loudnessByCategory)
    {
        // Each vector got a value when its key was first used above, so minmax_element never
        // returns the end iterator here.
        const auto [low, high] = std::minmax_element (values.begin(), values.end());
        const auto mean = std::accumulate (values.begin(), values.end(), 0.0) / (double) values.size();
        quietest = juce::jmin (quietest, *low);
        loudest = juce::jmax (loudest, *high);
        std::printf ("%-15s %6.1f %6.1f %6.1f %6.1f %6.1f\n", categoryId.toRawUTF8(),
                     phrase::loudnessTargetLufs (categoryId), mean, *low, *high, *high - *low);
    }

    std::printf ("\n%d presets, loudness from %.1f to %.1f LUFS (spread %.1f dB), closest pair %s at %.1f dB\n",
                 (int) presets.size(), quietest, loudest, loudest - quietest, closestPair.toRawUTF8(), closest);
    std::printf ("%d outside the limits (click %.0f dB, true peak %.0f dBFS, loudness +-%.0f dB, distance %.0f dB)\n",
                 failures.size(), phrase::clickLimitDb, phrase::truePeakLimitDb, phrase::loudnessToleranceDb,
                 phrase::smallestDistanceDb);

    for (const auto& failure : failures)
        std::printf ("  %s\n", failure.toRawUTF8());

    // With presets named on the command line, every held note of the range check too.
    if (!only.isEmpty())
    {
        // Prints every measured held note with its true peak, one line per preset.
        for (const auto& preset : presets)
        {
            std::printf ("\n%s held notes (true peak dBFS):", preset.fileName.toRawUTF8());

            for (const auto& held : preset.heldNotes)
                std::printf (" %s %.1f", heldNoteName (held.note).toRawUTF8(), held.truePeakDb);
        }

        std::printf ("\n");
    }

    // The sheet is drawn last, from all rendered presets in catalogue order.
    if (!writeSheet (folder.getChildFile ("spectrograms.png"), presets))
    {
        std::fprintf (stderr, "could not write the spectrogram sheet\n");
        return 1;
    }

    return 0;
}
