#include "WidgetTestHelpers.h"
#include "presets/Catalogue.h"
#include "processor/VantlesAudioProcessor.h"
#include "ui/widgets/VoiceScope.h"

#include <gtest/gtest.h>

using vantles::test::RepaintCounter;
using vantles::ui::widgets::VoiceScope;

namespace
{
/** A scope in a window of its own, so it shows and rebuilds its preview on silent ticks; skipped without a display. */
class VoiceScopeOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "needs an X display";

        processor.applyPresetState (*vantles::presets::factoryPresetDocument ("murk.xml"));
        window.setSize (580, 256);
        window.addAndMakeVisible (scope);
        scope.setBounds (window.getLocalBounds());
        window.addToDesktop (0);
        window.setVisible (true);
        ASSERT_TRUE (scope.isShowing());
    }

    void TearDown() override
    {
        if (window.isOnDesktop())
            window.removeFromDesktop();
    }

    void tick (int times)
    {
        for (auto i = 0; i < times; ++i)
            scope.timerCallback();
    }

    VantlesAudioProcessor processor;
    juce::Component window;
    VoiceScope scope { processor };
};
} // namespace

TEST_F (VoiceScopeOnScreen, AnIdlePreviewRepaintsOnlyWhenItChanges)
{
    auto& repaints = RepaintCounter::attachTo (scope);

    // The preview is rebuilt on every silent tick, and its trigger point searched again; once its spectrum has
    // settled, nothing it draws moves.
    tick (200);
    ASSERT_TRUE (scope.isPreviewMode());
    ASSERT_GT (scope.getTriggerOffset(), 0);
    repaints.reset();
    tick (30);
    EXPECT_EQ (repaints.getCount(), 0);

    vantles::test::setPlain (processor, "osc1DcwDepth", 0.2f);
    tick (1);
    EXPECT_EQ (repaints.getCount(), 1) << "the preview follows the sound";
}
