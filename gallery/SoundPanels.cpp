/*
 * Holds the helpers behind the sound panel pictures: one applies an embedded factory preset to the
 * processor, and one brings a component tree up to date without a running message loop. settle
 * delivers pending parameter changes first and then walks the tree. It runs the timer callback
 * once on each scope, response strip or envelope row it finds.
 */
#include "SoundPanels.h"

#include "GalleryMouse.h"
#include "ui/ParameterWatch.h"
#include "ui/widgets/AdsrRow.h"
#include "ui/widgets/FilterResponseStrip.h"
#include "ui/widgets/VoiceScope.h"

#include <BinaryData.h>

namespace vantles::gallery::soundPanels
{
namespace
{
    // A press on the scope's "MIX" segment, which builds the preview at once.
    void showMixPreview (ui::widgets::VoiceScope& scope)
    {
        // Segment index 2 is pressed, and the timer callback runs at once so the preview exists
        // before the picture is taken.
        pressScopeSegment (scope, 2);
        scope.timerCallback();
    }

    void settleDisplays (juce::Component& component)
    {
        if (auto* scope = dynamic_cast<ui::widgets::VoiceScope*> (&component))
            showMixPreview (*scope);
        else if (auto* strip = dynamic_cast<ui::widgets::FilterResponseStrip*> (&component))
            strip->timerCallback();
        else if (auto* envelope = dynamic_cast<ui::widgets::AdsrRow*> (&component))
            envelope->timerCallback();

        // Recursing into every child reaches displays nested at any depth.
        for (auto* child : component.getChildren())
            settleDisplays (*child);
    }
} // namespace

void loadFactoryPreset (VantlesAudioProcessor& processor, const char* resourceName)
{
    auto size = 0;
    const auto* data = BinaryData::getNamedResource (resourceName, size);
    jassert (data != nullptr);

    // If parsing fails, parseXML gives null and the processor's state is left unchanged.
    if (const auto document = juce::parseXML (juce::String::fromUTF8 (data, size)))
        processor.applyPresetState (*document);
}

void settle (juce::Component& root)
{
    // Changes are delivered before the timer callbacks run, so the displays draw the new values.
    ui::ParameterWatch::deliverPendingChanges();
    settleDisplays (root);
}
} // namespace vantles::gallery::soundPanels
