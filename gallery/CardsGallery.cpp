#include "Gallery.h"

#include "processor/VantlesAudioProcessor.h"
#include "ui/Palette.h"
#include "ui/VantlesLookAndFeel.h"
#include "ui/widgets/DriveCard.h"
#include "ui/widgets/NoiseStrip.h"
#include "ui/widgets/OscCard.h"
#include "ui/widgets/SubStrip.h"
#include "ui/widgets/VoiceFilterPanel.h"

#include <BinaryData.h>

#include <functional>
#include <memory>

using namespace vantles::ui;

namespace
{
using MakePanel = std::function<std::unique_ptr<juce::Component> (VantlesAudioProcessor&)>;

void loadFactoryPreset (VantlesAudioProcessor& processor, const char* resourceName)
{
    auto size = 0;
    const auto* data = BinaryData::getNamedResource (resourceName, size);
    jassert (data != nullptr);

    if (const auto document = juce::parseXML (juce::String::fromUTF8 (data, size)))
        processor.applyPresetState (*document);
}

// Builds the scope's preview and the response curves the way their timers would on screen.
void settle (juce::Component& panel)
{
    ParameterWatch::deliverPendingChanges();

    if (auto* filter = dynamic_cast<widgets::VoiceFilterPanel*> (&panel))
    {
        auto& scope = *filter->scope;
        const auto x = (float) (scope.getWidth() - 16) + 8.0f - 148.0f + 24.0f + 96.0f;
        const auto now = juce::Time::getCurrentTime();
        scope.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, 22.0f }, {}, 1.0f,
                                           0.0f, 0.0f, 0.0f, 0.0f, &scope, &scope, now, { x, 22.0f }, now, 1, false));
        scope.timerCallback();
        filter->responseStrip->timerCallback();
    }

    if (auto* osc = dynamic_cast<widgets::OscCard*> (&panel))
        osc->dcwEnvelope->timerCallback();
}

/** Paints the panel at the size, in the default sound and, when a preset is named, after that preset is loaded.
    With openedAfterPreset the panel is made after the load, as when the editor opens on that sound. */
void writePanel (vantles::gallery::Writer& w, const juce::String& name, const MakePanel& make, int width, int height,
                 const char* preset = nullptr, bool openedAfterPreset = false)
{
    VantlesLookAndFeel lookAndFeel;
    VantlesAudioProcessor processor;

    if (openedAfterPreset)
        loadFactoryPreset (processor, preset);

    auto panel = make (processor);
    panel->setLookAndFeel (&lookAndFeel);
    panel->setSize (width, height);
    settle (*panel);
    w.write (*panel, name, palette::background);

    if (preset != nullptr && ! openedAfterPreset)
    {
        loadFactoryPreset (processor, preset);
        settle (*panel);
        w.write (*panel, name + "-" + juce::String (preset).upToFirstOccurrenceOf ("_xml", false, false),
                 palette::background);
    }

    panel->setLookAndFeel (nullptr);
}

template <typename Panel> MakePanel withState()
{
    return [] (VantlesAudioProcessor& processor) { return std::make_unique<Panel> (processor.apvts); };
}
} // namespace

static vantles::gallery::Section
    cardsSection ("cards",
                  [] (vantles::gallery::Writer& w)
                  {
                      const MakePanel filter = [] (VantlesAudioProcessor& processor)
                      { return std::make_unique<widgets::VoiceFilterPanel> (processor.apvts, processor); };

                      const auto oscCard = [] (int index)
                      {
                          return MakePanel ([index] (VantlesAudioProcessor& processor)
                                            { return std::make_unique<widgets::OscCard> (processor, index); });
                      };

                      writePanel (w, "osc1-card", oscCard (1), 280, 200, "mover_xml");
                      writePanel (w, "osc2-card", oscCard (2), 280, 200, "mover_xml");
                      writePanel (w, "osc1-card-opened-on-mover", oscCard (1), 280, 200, "mover_xml", true);
                      writePanel (w, "sub-strip", withState<widgets::SubStrip>(), 280, 52, "pressure_xml");
                      writePanel (w, "noise-strip", withState<widgets::NoiseStrip>(), 280, 52, "tide_xml");
                      writePanel (w, "noise-strip-wide", withState<widgets::NoiseStrip>(), 400, 52, "tide_xml");
                      writePanel (w, "filter-panel", filter, 568, 500, "mover_xml");
                      writePanel (w, "drive-card", withState<widgets::DriveCard>(), 568, 60, "foldback_xml");

                      writePanel (w, "osc1-card-clipped", oscCard (1), 200, 150);
                      writePanel (w, "drive-card-clipped", withState<widgets::DriveCard>(), 300, 40);
                      writePanel (w, "noise-strip-clipped", withState<widgets::NoiseStrip>(), 120, 30);
                      writePanel (w, "filter-panel-clipped", filter, 360, 330);
                  });
