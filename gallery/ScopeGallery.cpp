/*
 * Writes pictures of the voice scope and the filter response strip. Preview pictures set
 * parameters, choose a scope source by pressing its selector segment and tick the scope with no
 * audio processed. Live pictures prepare the processor, play one held note through processBlock
 * and tick the scope between blocks. Response pictures sweep filter model, resonance and envelope
 * amount at a fixed cutoff. Each picture gets its own processor.
 */
#include "Gallery.h"
#include "GalleryMouse.h"
#include "PlainSettings.h"

#include "processor/VantlesAudioProcessor.h"
#include "ui/Palette.h"
#include "ui/widgets/FilterResponseStrip.h"
#include "ui/widgets/VoiceScope.h"

namespace
{
using vantles::ui::widgets::FilterResponseStrip;
using vantles::ui::widgets::VoiceScope;

using vantles::gallery::PlainSettings;
using vantles::gallery::pressScopeSegment;
using vantles::gallery::setPlainValues;

// Runs the scope's timer work by hand, the given number of times.
void tick (VoiceScope& scope, int times)
{
    for (auto i = 0; i < times; ++i)
        scope.timerCallback();
}

void writePreview (vantles::gallery::Writer& w, const char* name, int source, PlainSettings settings)
{
    VantlesAudioProcessor processor;
    setPlainValues (processor, settings);
    VoiceScope scope (processor);
    // The segment is pressed before ticking, so every tick runs with that source chosen.
    pressScopeSegment (scope, source);
    tick (scope, 40);
    w.write (scope, name, vantles::ui::palette::card);
}

// Plays a held note through the processor and lets the scope drain its buffer as its timer would (33 ms of audio
// between ticks), then writes the picture.
void writeLive (vantles::gallery::Writer& w, const char* name, int note, PlainSettings settings)
{
    constexpr double sampleRate = 48000.0;
    // At 48 kHz, 528 samples last 11 ms, so three blocks make 1584 samples, or 33 ms.
    constexpr int blockSize = 528; // three blocks per 33 ms tick
    VantlesAudioProcessor processor;
    // The rate and block size are set and the processor is prepared before parameters are applied
    // and any block runs.
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    setPlainValues (processor, settings);

    VoiceScope scope (processor);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // Note-on at sample 0 on channel 1, velocity 110. No note-off follows, so the note stays held.
    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 110), 0);

    // Thirty ticks of three blocks process 47520 samples, just under one second.
    for (auto tickIndex = 0; tickIndex < 30; ++tickIndex)
    {
        for (auto block = 0; block < 3; ++block)
        {
            processor.processBlock (buffer, midi);
            // Cleared after each block, so only the first block carries the note-on.
            midi.clear();
        }

        scope.timerCallback();
    }

    w.write (scope, name, vantles::ui::palette::card);
}

void writeResponse (vantles::gallery::Writer& w, int model, float resonance, float envAmount)
{
    // model indexes this table, from 0 to 3. Model 1 at resonance 0.5 with envelope 24 writes
    // response-tb303-reso50-env.
    static const char* const modelNames[] = { "moog", "tb303", "steiner", "phase" };
    VantlesAudioProcessor processor;
    setPlainValues (processor, { { "filterModel", (float) model },
                                 { "filterCutoff", 800.0f },
                                 { "filterReso", resonance },
                                 { "filterEnvAmount", envAmount },
                                 { "filterAttack", 0.02f },
                                 { "filterDecay", 0.4f },
                                 { "filterSustain", 0.5f },
                                 { "filterRelease", 0.6f } });
    FilterResponseStrip strip (processor.apvts);
    // Ticked once by hand before painting.
    strip.timerCallback();
    w.write (strip,
             juce::String ("response-") + modelNames[model] + "-reso"
                 + juce::String (juce::roundToInt (resonance * 100.0f)) + (envAmount != 0.0f ? "-env" : ""),
             vantles::ui::palette::card);
}

vantles::gallery::Section section (
    "scope",
    [] (vantles::gallery::Writer& w)
    {
        writePreview (w, "scope-preview-saw-plain", 0, { { "osc1Wave", 0.0f }, { "osc1DcwDepth", 0.0f } });
        writePreview (w, "scope-preview-saw-full", 0, { { "osc1Wave", 0.0f }, { "osc1DcwDepth", 1.0f } });
        writePreview (w, "scope-preview-square", 0, { { "osc1Wave", 1.0f }, { "osc1DcwDepth", 0.7f } });
        writePreview (w, "scope-preview-sinepulse", 0, { { "osc1Wave", 3.0f }, { "osc1DcwDepth", 0.5f } });
        writePreview (w, "scope-preview-ressaw-osc2", 1,
                      { { "osc2Wave", 5.0f }, { "osc2DcwDepth", 0.5f }, { "osc2Level", 0.0f } });
        writePreview (w, "scope-preview-restrapezoid-osc2", 1,
                      { { "osc2Wave", 7.0f }, { "osc2DcwDepth", 0.3f }, { "osc2Level", -6.0f } });
        writePreview (w, "scope-preview-mix", 2,
                      { { "osc1Wave", 0.0f },
                        { "osc1DcwDepth", 0.8f },
                        { "osc2Wave", 6.0f },
                        { "osc2DcwDepth", 0.6f },
                        { "osc2Level", 0.0f },
                        { "osc2PhaseOffset", 90.0f } });
        // Only oscillator 1 is set, so oscillator 2's parameters stay at their defaults.
        writePreview (w, "scope-preview-mix-osc2-off", 2, { { "osc1Wave", 0.0f }, { "osc1DcwDepth", 0.0f } });
        writePreview (w, "scope-preview-pwm", 0, { { "osc1Wave", 8.0f } });

        writeLive (
            w, "scope-live-saw-filtered", 45,
            { { "osc1Wave", 0.0f }, { "osc1DcwDepth", 0.8f }, { "filterCutoff", 1800.0f }, { "filterReso", 0.5f } });
        writeLive (w, "scope-live-square-bright", 57,
                   { { "osc1Wave", 1.0f }, { "osc1DcwDepth", 0.9f }, { "filterCutoff", 20000.0f } });
        writeLive (w, "scope-live-quiet", 60,
                   { { "osc1Wave", 0.0f }, { "osc1DcwDepth", 0.0f }, { "outputGain", -36.0f } });

        {
            VantlesAudioProcessor processor;
            VoiceScope tiny (processor);
            // The size is set before the press because the segment's x depends on the width. At
            // 120 wide, segment 2 is pressed at 120 - 16 + 8 - 148 + 24 + 96 = 84.
            tiny.setSize (120, 60);
            pressScopeSegment (tiny, 2);
            tick (tiny, 5);
            w.write (tiny, "scope-small", vantles::ui::palette::card);
        }

        // Four models, three resonances and two envelope amounts give 24 response pictures.
        for (auto model = 0; model < 4; ++model)
            for (const auto resonance : { 0.0f, 0.5f, 1.0f })
                for (const auto envAmount : { 0.0f, 24.0f })
                    writeResponse (w, model, resonance, envAmount);

        {
            VantlesAudioProcessor processor;
            // Cutoff 5000 and envelope amount 48, with the model and every other filter parameter
            // left at its default.
            setPlainValues (processor,
                            { { "filterCutoff", 5000.0f }, { "filterEnvAmount", 48.0f }, { "filterReso", 0.3f } });
            FilterResponseStrip strip (processor.apvts);
            strip.timerCallback();
            w.write (strip, "response-env-clamped", vantles::ui::palette::card);
        }
    });
} // namespace
