#include "FuzzInput.h"
#include "FuzzTargets.h"
#include "ProcessorChecks.h"
#include "RawMidiEvent.h"

#include "processor/ChoiceLists.h"
#include "processor/XmlInput.h"

#include <BinaryData.h>

#include <cmath>
#include <limits>

namespace vantles::fuzz
{
namespace
{
constexpr int maxBlocks = 48;
constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
constexpr auto infinity = std::numeric_limits<float>::infinity();

constexpr std::array<double, 6> sampleRates { 44100.0, 48000.0, 96000.0, 22050.0, 192000.0, 8000.0 };
// Rates no device runs at, which the voice must survive as well as the ends of the range it runs at.
constexpr std::array<double, 10> oddSampleRates { 0.0,    -48000.0, (double) nan, (double) infinity,
                                                  1.0e39, 3.0e38,   1.0e-40,      0.5,
                                                  1.0,    1.0e9 };
constexpr std::array<int, 6> blockSizes { 256, 1, 17, 64, 512, 1024 };
constexpr auto tiny = std::numeric_limits<float>::denorm_min();
constexpr auto largest = std::numeric_limits<float>::max();
constexpr std::array<float, 12> automationValues { nan,  infinity, -infinity, -nan, 0.0f, 1.0f,
                                                   0.5f, -1.0f,    2.0f,      tiny, largest, -0.0f };
constexpr std::array<double, 8> tempos { 120.0, 0.0, -120.0, 1.0e-9, 1.0e9, (double) nan, (double) infinity, 999.0 };
constexpr std::array<int, 6> extremePositions { std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                                -1, 0, 1, 4096 };

// The tempo a host reports, or none.
class FuzzPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;

        if (hasTempo)
            info.setBpm (tempo);

        return info;
    }

    bool hasTempo = false;
    double tempo = 120.0;
};

// 0 leaves the default sound; 1 to 64 load an embedded factory preset.
void loadFactoryPreset (VantlesAudioProcessor& processor, int choice)
{
    auto presetsSeen = 0;

    for (auto i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const juce::String name (BinaryData::namedResourceList[i]);

        if (! name.endsWith ("_xml") || name == "manifest_xml" || ++presetsSeen != choice)
            continue;

        int size = 0;
        const auto* data = BinaryData::getNamedResource (name.toRawUTF8(), size);

        if (const auto document = parseXmlDocument (data, (std::size_t) size))
            processor.applyPresetState (*document);

        return;
    }
}

void setInOwnUnits (VantlesAudioProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// A tempo-synced LFO of any division and shape at full depth, routed by one matrix slot to any destination: the sound
// the host's tempo reaches.
void routeSyncedLfo (FuzzInput& in, VantlesAudioProcessor& processor)
{
    const auto slot = "mod" + juce::String (1 + in.byte() % 4);
    setInOwnUnits (processor, "lfo1Sync", 1.0f);
    setInOwnUnits (processor, "lfo1Depth", 1.0f);
    processor.apvts.getParameter ("lfo1Rate")->setValueNotifyingHost ((float) in.byte() / 255.0f);
    setInOwnUnits (processor, "lfo1Shape", (float) (in.byte() % lfoShapeChoices.size()));
    setInOwnUnits (processor, slot + "Source", (float) modSourceChoices.indexOf ("lfo 1"));
    setInOwnUnits (processor, slot + "Dest", (float) (1 + in.byte() % (modDestinationChoices.size() - 1)));
    setInOwnUnits (processor, slot + "Amount", in.byte() < 128 ? 1.0f : -1.0f);
}

void addEvents (FuzzInput& in, VantlesAudioProcessor& processor, FuzzPlayHead& playHead, juce::MidiBuffer& midi)
{
    const auto& parameters = processor.getParameters();

    for (auto events = in.byte() % 16; events > 0; --events)
    {
        switch (in.byte() % 5)
        {
            case 0:
            case 1:
            {
                // Any status; data bytes in range, as every host and JUCE's MIDI input deliver them.
                const auto position = in.byte() == 0xff ? in.pick (extremePositions) : (int) in.raw<std::int16_t>();
                const auto status = in.byte();
                const auto first = (std::uint8_t) (in.byte() & 0x7f);
                const std::uint8_t bytes[] = { status, first, (std::uint8_t) (in.byte() & 0x7f) };
                appendRawEvent (midi, position, bytes, (std::uint16_t) (1 + in.byte() % 3));
                break;
            }

            case 2:
            case 3:
            {
                // Host automation, before the block as hosts apply it: notified, or set directly as a host's setValue.
                auto* parameter = parameters[in.byte() % parameters.size()];
                const auto value = in.byte() < 96 ? in.pick (automationValues) : in.raw<float>();

                if (in.byte() & 1)
                    parameter->setValueNotifyingHost (value);
                else
                    parameter->setValue (value);

                break;
            }

            default:
                playHead.hasTempo = (in.byte() & 1) != 0;
                playHead.tempo = in.byte() < 128 ? in.pick (tempos) : (double) in.raw<float>();
                break;
        }
    }
}
} // namespace

juce::String midiStream (const std::uint8_t* data, std::size_t size)
{
    FuzzInput in (data, size);
    VantlesAudioProcessor processor;

    if (in.byte() & 1)
    {
        juce::AudioProcessor::BusesLayout mono;
        mono.outputBuses.add (juce::AudioChannelSet::mono());
        processor.setBusesLayout (mono);
    }

    // A choice past the end of a list picks what came later, so that every input kept before means what it meant.
    const auto rateChoice = in.byte();
    const auto sampleRate =
        rateChoice < sampleRates.size() ? sampleRates[rateChoice] : oddSampleRates[rateChoice % oddSampleRates.size()];
    const auto maxBlockSize = in.pick (blockSizes);
    processor.setRateAndBufferSizeDetails (sampleRate, maxBlockSize);
    processor.prepareToPlay (sampleRate, maxBlockSize);
    // Past the presets, one of them (or none) with a synced LFO on top.
    const auto sound = in.byte();
    loadFactoryPreset (processor, sound % 65);

    if (sound >= 65)
        routeSyncedLfo (in, processor);

    FuzzPlayHead playHead;
    processor.setPlayHead (&playHead);
    juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), 2 * maxBlockSize);
    juce::MidiBuffer midi;
    juce::String problem;

    for (auto block = 0; block < maxBlocks && ! in.isExhausted() && problem.isEmpty(); ++block)
    {
        // Up to twice the announced block size, as some hosts send.
        const auto numSamples = (int) (in.raw<std::uint16_t>() % (std::uint16_t) (2 * maxBlockSize + 1));
        midi.clear();
        addEvents (in, processor, playHead, midi);
        buffer.setSize (buffer.getNumChannels(), numSamples, false, false, true);
        processor.processBlock (buffer, midi);

        for (auto channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (auto i = 0; i < numSamples; ++i)
                if (const auto sample = buffer.getSample (channel, i); ! std::isfinite (sample))
                    problem = "block " + juce::String (block) + " sample " + juce::String (i) + " is "
                              + juce::String (sample);
    }

    processor.setPlayHead (nullptr);

    if (problem.isEmpty())
        checkedSavedState (processor, problem);

    return problem;
}
} // namespace vantles::fuzz
