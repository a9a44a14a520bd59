/*
 * Renders each sound-panel widget on its own. writePanel builds a fresh processor and
 * look-and-feel, makes the panel through a factory, settles it and writes it at a given size. It
 * may load a factory preset either before the panel exists or after the first picture. Factories
 * are MakePanel callables: withState builds widgets that take only the parameter state, while the
 * filter and oscillator factories also pass the processor. The section's second half paints panels
 * smaller than before, with no preset, to show how each clips.
 */
#include "Gallery.h"
#include "SoundPanels.h"

#include "processor/VantlesAudioProcessor.h"
#include "ui/Palette.h"
#include "ui/VantlesLookAndFeel.h"
#include "ui/widgets/DriveCard.h"
#include "ui/widgets/EnvelopeSourceList.h"
#include "ui/widgets/LfoCard.h"
#include "ui/widgets/MidiSourceGrid.h"
#include "ui/widgets/NoiseStrip.h"
#include "ui/widgets/OscCard.h"
#include "ui/widgets/SubStrip.h"
#include "ui/widgets/VoiceFilterPanel.h"

#include <functional>
#include <memory>

using namespace vantles::ui;
using vantles::gallery::soundPanels::loadFactoryPreset;
using vantles::gallery::soundPanels::settle;

namespace
{
using MakePanel = std::function<std::unique_ptr<juce::Component> (VantlesAudioProcessor&)>;

/** Paints the panel at the size, in the default sound and, when a preset is named, after that preset is loaded.
    With openedAfterPreset the panel is made after the load, as when the editor opens on that sound. */
void writePanel (vantles::gallery::Writer& w, const juce::String& name, const MakePanel& make, int width, int height,
                 const char* preset = nullptr, bool openedAfterPreset = false)
{
    VantlesLookAndFeel lookAndFeel;
    VantlesAudioProcessor processor;

    // Loading before the factory runs gives a panel built on an already changed sound; callers set
    // openedAfterPreset only when a preset is named.
    if (openedAfterPreset)
        loadFactoryPreset (processor, preset);

    // The factory receives the processor so the panel can attach to its parameter state, or to the
    // processor itself.
    auto panel = make (processor);
    panel->setLookAndFeel (&lookAndFeel);
    panel->setSize (width, height);
    settle (*panel);
    w.write (*panel, name, palette::background);

    // A second picture of the same live panel shows how it follows a preset change. It is skipped
    // when the preset was already loaded before the panel was made.
    if (preset != nullptr && ! openedAfterPreset)
    {
        loadFactoryPreset (processor, preset);
        settle (*panel);
        // The preset's "_xml" suffix is dropped: "mover_xml" on "osc1-card" gives
        // "osc1-card-mover".
        w.write (*panel, name + "-" + juce::String (preset).upToFirstOccurrenceOf ("_xml", false, false),
                 palette::background);
    }

    panel->setLookAndFeel (nullptr);
}

template <typename Panel> MakePanel withState()
{
    // Panels made this way are constructed from the parameter state alone.
    return [] (VantlesAudioProcessor& processor) { return std::make_unique<Panel> (processor.apvts); };
}
} // namespace

static vantles::gallery::Section
    cardsSection ("cards",
                  [] (vantles::gallery::Writer& w)
                  {
                      const MakePanel filter = [] (VantlesAudioProcessor& processor)
                      { return std::make_unique<widgets::VoiceFilterPanel> (processor.apvts, processor); };

                      // The oscillator index is captured by value, so each factory keeps its own
                      // number.
                      const auto oscCard = [] (int index)
                      {
                          return MakePanel ([index] (VantlesAudioProcessor& processor)
                                            { return std::make_unique<widgets::OscCard> (processor, index); });
                      };

                      writePanel (w, "osc1-card", oscCard (1), 280, 200, "mover_xml");
                      writePanel (w, "osc2-card", oscCard (2), 280, 200, "mover_xml");
                      // The oscillator 1 card appears both live-updated to mover and built on it,
                      // so the two pictures can be compared.
                      writePanel (w, "osc1-card-opened-on-mover", oscCard (1), 280, 200, "mover_xml", true);
                      writePanel (w, "sub-strip", withState<widgets::SubStrip>(), 280, 52, "pressure_xml");
                      writePanel (w, "noise-strip", withState<widgets::NoiseStrip>(), 280, 52, "tide_xml");
                      writePanel (w, "noise-strip-wide", withState<widgets::NoiseStrip>(), 400, 52, "tide_xml");
                      writePanel (w, "filter-panel", filter, 568, 500, "mover_xml");
                      writePanel (w, "drive-card", withState<widgets::DriveCard>(), 568, 60, "folded_horn_xml");
                      writePanel (w, "lfo-card", withState<widgets::LfoCard>(), 220, 204, "wob_xml");
                      writePanel (w, "envelope-sources", withState<widgets::EnvelopeSourceList>(), 220, 128,
                                  "knock_xml");
                      writePanel (w, "midi-sources", withState<widgets::MidiSourceGrid>(), 220, 128, "pressure_xml");

                      // These sizes are below the ones used above and load no preset, so they show
                      // only clipping.
                      writePanel (w, "osc1-card-clipped", oscCard (1), 200, 150);
                      writePanel (w, "drive-card-clipped", withState<widgets::DriveCard>(), 300, 40);
                      writePanel (w, "lfo-card-clipped", withState<widgets::LfoCard>(), 150, 130);
                      writePanel (w, "midi-sources-clipped", withState<widgets::MidiSourceGrid>(), 140, 80);
                      writePanel (w, "noise-strip-clipped", withState<widgets::NoiseStrip>(), 120, 30);
                      writePanel (w, "filter-panel-clipped", filter, 360, 330);
                  });
