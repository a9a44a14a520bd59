/*
 * Checks a knob's copy and paste menu commands against the system clipboard. The knob is bound to
 * the processor's filter cutoff through a SliderAttachment. The fields are built in declaration
 * order: the processor, then the knob, then the attachment that needs both, then the reference to
 * the cutoff parameter.
 */
#include "WidgetTestHelpers.h"
#include "ui/ParameterAttachments.h"
#include "ui/widgets/KnobWidget.h"

#include <gtest/gtest.h>

using namespace vantles::test;
using vantles::ui::widgets::KnobWidget;

namespace
{
/** A knob bound to the filter cutoff; skipped where there is no display to hold a clipboard. */
class KnobClipboard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "needs an X display";
    }

    VantlesAudioProcessor processor;
    KnobWidget knob{1, false, false};
    vantles::ui::SliderAttachment attachment{processor.apvts, "filterCutoff", knob};
    juce::RangedAudioParameter& cutoff = parameter (processor, "filterCutoff");
};
} // namespace

TEST_F (KnobClipboard, CopyPutsTheValueOnTheClipboard)
{
    setPlain (processor, "filterCutoff", 1234.5f);
    // Pending parameter changes are delivered, so the knob shows 1234.5 before it is copied.
    vantles::ui::ParameterWatch::deliverPendingChanges();

    knob.handleMenuResult (KnobWidget::copyItem);
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), juce::String (knob.getValue()));
}

TEST_F (KnobClipboard, PasteSetsTheClipboardsNumberInOneGesture)
{
    struct Case
    {
        const char* clipboard;
        float expected;
        bool writes;
    };

    // Pasted text is read for its number and limited to the cutoff's range. "99999" becomes 20000
    // and "nonsense" becomes 20. An empty clipboard writes nothing and leaves 1000.
    const Case cases[] = {
        {"440 Hz", 440.0f, true},
        {"nonsense", 20.0f, true},
        {"99999", 20000.0f, true},
        {"", 1000.0f, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.clipboard);
        setPlain (processor, "filterCutoff", 1000.0f);
        vantles::ui::ParameterWatch::deliverPendingChanges();
        juce::SystemClipboard::copyTextToClipboard (c.clipboard);
        // The counter is made after the reset to 1000, so it counts only the paste's gestures.
        GestureCount count (cutoff);

        knob.handleMenuResult (KnobWidget::pasteItem);

        // The tolerance is relative: 1e-4 of the expected value, which is 0.044 at 440.
        EXPECT_NEAR (plain (processor, "filterCutoff"), c.expected, c.expected * 1.0e-4f);
        EXPECT_EQ (count.isOneGesture(), c.writes);
        EXPECT_EQ (count.begins, c.writes ? 1 : 0);
    }
}
