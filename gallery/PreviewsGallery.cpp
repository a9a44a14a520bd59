/*
 * Writes pictures of three preview widgets. The envelope row is shown at three heights. The drive
 * thumbnail is shown for each mode and level, plus its inline field. The LFO strip is shown for
 * each shape, free and synced, plus at zero depth. Each picture uses a fresh processor whose
 * parameters are set before the widget is built. main never runs a message loop, so each widget's
 * timerCallback is called by hand before painting.
 */
#include "Gallery.h"
#include "GalleryMouse.h"
#include "PlainSettings.h"

#include "processor/VantlesAudioProcessor.h"
#include "ui/Palette.h"
#include "ui/widgets/AdsrRow.h"
#include "ui/widgets/DriveThumbnail.h"
#include "ui/widgets/LfoPreviewStrip.h"

#include <utility>

namespace
{
using vantles::ui::widgets::AdsrRow;
using vantles::ui::widgets::DriveThumbnail;
using vantles::ui::widgets::LfoPreviewStrip;
namespace palette = vantles::ui::palette;

using vantles::gallery::PlainSettings;
using vantles::gallery::setPlainValues;

// times holds plain values, in the parameters' own units, for the four osc1Dcw parameters.
void writeEnvelope (vantles::gallery::Writer& w, const juce::String& name, PlainSettings times)
{
    VantlesAudioProcessor processor;
    setPlainValues (processor, times);
    auto& state = processor.apvts;
    AdsrRow row (state.getParameter ("osc1DcwAttack"), state.getParameter ("osc1DcwDecay"),
                 state.getParameter ("osc1DcwSustain"), state.getParameter ("osc1DcwRelease"));
    // Runs the row's timer work once by hand, after the parameters are set.
    row.timerCallback();

    // The oscillator card's 28-pixel strip, the row with its knobs only, and the default size with both.
    for (const auto& [height, suffix] :
         { std::pair<int, const char*> { 28, "strip" }, { 80, "knobs" }, { 141, "full" } })
    {
        // The same row is resized and rewritten. The long set, for example, writes
        // envelope-long-strip, envelope-long-knobs and envelope-long-full.
        row.setSize (280, height);
        w.write (row, "envelope-" + name + "-" + suffix, palette::background);
    }
}

void writeDrive (vantles::gallery::Writer& w, int mode, float decibels)
{
    // mode indexes this table, so it must be 0, 1 or 2. Mode 1 at 12 dB writes drive-diode-12dB.
    static const char* const modeNames[] = { "soft", "diode", "fold" };
    VantlesAudioProcessor processor;
    setPlainValues (processor, { { "driveMode", (float) mode }, { "drive", decibels } });
    DriveThumbnail thumbnail (processor.apvts);
    w.write (thumbnail,
             juce::String ("drive-") + modeNames[mode] + "-" + juce::String (juce::roundToInt (decibels)) + "dB",
             palette::card);
}

void writeLfo (vantles::gallery::Writer& w, int shape, bool synced)
{
    // shape indexes this table, so it must be 0 to 3. Shape 3 synced writes lfo-sh-sync.
    static const char* const shapeNames[] = { "sin", "tri", "sqr", "sh" };
    VantlesAudioProcessor processor;
    setPlainValues (processor, { { "lfo1Shape", (float) shape },
                                 { "lfo1Depth", 0.8f },
                                 { "lfo1Rate", 0.7f },
                                 { "lfo1Sync", synced ? 1.0f : 0.0f },
                                 { "lfoSyncBpm", 120.0f } });
    // Built after the parameters are set; the 150 ticks below are the only thing that advances it.
    LfoPreviewStrip strip (processor.apvts);

    // Five seconds of scrolling.
    for (auto i = 0; i < 150; ++i)
        strip.timerCallback();

    w.write (strip, juce::String ("lfo-") + shapeNames[shape] + (synced ? "-sync" : "-free"), palette::card);
}

// Shares the name section with ScopeGallery.cpp. Each lies in its own file's anonymous namespace,
// so the two don't clash.
vantles::gallery::Section section ("previews",
                                   [] (vantles::gallery::Writer& w)
                                   {
                                       writeEnvelope (w, "short",
                                                      { { "osc1DcwAttack", 0.002f },
                                                        { "osc1DcwDecay", 0.05f },
                                                        { "osc1DcwSustain", 0.6f },
                                                        { "osc1DcwRelease", 0.02f } });
                                       writeEnvelope (w, "long",
                                                      { { "osc1DcwAttack", 2.0f },
                                                        { "osc1DcwDecay", 3.0f },
                                                        { "osc1DcwSustain", 0.3f },
                                                        { "osc1DcwRelease", 4.0f } });
                                       writeEnvelope (w, "gate",
                                                      { { "osc1DcwAttack", 0.001f },
                                                        { "osc1DcwDecay", 0.001f },
                                                        { "osc1DcwSustain", 1.0f },
                                                        { "osc1DcwRelease", 0.001f } });

                                       // Three modes at three levels give nine drive pictures.
                                       for (auto mode = 0; mode < 3; ++mode)
                                           for (const auto decibels : { 0.0f, 12.0f, 24.0f })
                                               writeDrive (w, mode, decibels);

                                       {
                                           VantlesAudioProcessor processor;
                                           setPlainValues (processor, { { "drive", 7.5f } });
                                           DriveThumbnail thumbnail (processor.apvts);
                                           // A double click at 80, 18 with a click count of 2; the
                                           // picture shows the thumbnail as it draws after that
                                           // call.
                                           thumbnail.mouseDoubleClick (
                                               vantles::gallery::mouseAt (thumbnail, { 80.0f, 18.0f }, 2));
                                           w.write (thumbnail, "drive-inline-field", palette::card);
                                       }

                                       // Four shapes, free and synced, give eight LFO pictures.
                                       for (auto shape = 0; shape < 4; ++shape)
                                           for (const auto synced : { false, true })
                                               writeLfo (w, shape, synced);

                                       {
                                           VantlesAudioProcessor processor;
                                           setPlainValues (processor, { { "lfo1Depth", 0.0f } });
                                           LfoPreviewStrip strip (processor.apvts);
                                           // A single tick here, against the 150 ticks in
                                           // writeLfo.
                                           strip.timerCallback();
                                           w.write (strip, "lfo-depth-zero", palette::card);
                                       }
                                   });
} // namespace
