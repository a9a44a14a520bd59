// Plays every factory preset through the processor with the standard phrase of its category at 48 kHz and records
// the output in the folder given on the command line, or where a recording is already there, prints per preset the
// largest sample difference from it and the largest level difference in a third-octave band: the check that a
// change to the engine leaves every factory sound as it was.
//   PresetReference <folder>

#include "../tests/PresetPhrase.h"
#include "ReferenceRecording.h"

#include <algorithm>
#include <cstdio>

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: PresetReference <folder>\n");
        return 2;
    }

    using namespace vantles::test;
    constexpr double sampleRate = 48000.0;

    juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    if (! folder.createDirectory())
    {
        std::fprintf (stderr, "cannot create %s\n", folder.getFullPathName().toRawUTF8());
        return 1;
    }

    std::printf ("%-24s %12s %10s %10s\n", "preset", "difference", "peak", "band dB");
    auto largest = 0.0;
    juce::String largestPreset;

    for (const auto& category : vantles::presets::Catalogue::load().categories)
    {
        for (const auto& entry : category.entries)
        {
            const auto audio = phrase::renderFactoryPreset (entry.xml, phrase::kindForCategory (category.id), sampleRate);
            std::vector<std::vector<float>> channels;

            for (auto channel = 0; channel < 2; ++channel)
                channels.emplace_back (audio.getReadPointer (channel), audio.getReadPointer (channel) + audio.getNumSamples());

            const auto file = folder.getChildFile (entry.xml.upToLastOccurrenceOf (".", false, false) + ".raw");
            const auto result = vantles::bench::compareWithRecording (channels, file.getFullPathName().toStdString(), sampleRate);

            if (result.recorded)
            {
                std::printf ("%-24s recorded\n", entry.xml.toRawUTF8());
                continue;
            }

            std::printf ("%-24s %12.3g %10.3g %10.3g\n", entry.xml.toRawUTF8(), result.largestDifference, result.peak,
                         result.largestBandDifference);

            if (result.largestDifference >= largest)
            {
                largest = result.largestDifference;
                largestPreset = entry.xml;
            }
        }
    }

    if (largestPreset.isNotEmpty())
        std::printf ("\nlargest difference %.3g in %s\n", largest, largestPreset.toRawUTF8());

    return 0;
}
