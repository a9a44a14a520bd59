/*
 * Tests ParameterWatch and the slider, button and combo box attachments built on it. A watch with
 * the default delivery only flags a change, from any thread, and calls back when
 * deliverPendingChanges runs; an immediate watch calls back at once for changes on the message
 * thread. A callback may delete other watches during delivery. The attachments map a control onto
 * its parameter's range and default, and wrap each user edit in a single begin and end gesture. A
 * slider changed from another thread updates only on delivery, while a change made on the message
 * thread reaches the combo box at once.
 */
#include "ProcessorTestHelpers.h"
#include "WidgetTestHelpers.h"
#include "ui/ParameterAttachments.h"

#include <gtest/gtest.h>

using namespace vantles::test;
using vantles::ui::ParameterWatch;

TEST (ParameterWatch, AChangeOnAnotherThreadOnlyFlagsUntilTheMessageThreadDelivers)
{
    VantlesAudioProcessor processor;
    auto& cutoff = *processor.apvts.getParameter ("filterCutoff");
    auto calls = 0;
    // This watch uses the default delivery, which the next test shows is deferred even on the
    // message thread.
    ParameterWatch watch (cutoff, [&] { ++calls; });

    // The write is at normalised 0.25, converted to the parameter's real units before it is passed
    // in.
    EXPECT_EQ (setOnOtherThread (cutoff, cutoff.convertFrom0to1 (0.25f)), 0);
    EXPECT_EQ (calls, 0);

    ParameterWatch::deliverPendingChanges();
    EXPECT_EQ (calls, 1);
    // With nothing newly flagged, a second delivery pass must not repeat the callback.
    ParameterWatch::deliverPendingChanges();
    EXPECT_EQ (calls, 1) << "a change is delivered once";
}

TEST (ParameterWatch, DeferredWatchesWaitEvenOnTheMessageThreadImmediateOnesDoNot)
{
    VantlesAudioProcessor processor;
    auto& drive = *processor.apvts.getParameter ("drive");
    auto deferredCalls = 0, immediateCalls = 0;
    ParameterWatch deferred (drive, [&] { ++deferredCalls; });
    ParameterWatch immediate (drive, [&] { ++immediateCalls; }, ParameterWatch::Delivery::immediateOnMessageThread);

    // This write happens on the test thread, which acts as the message thread, so only the
    // immediate watch runs straight away.
    drive.setValueNotifyingHost (0.7f);
    EXPECT_EQ (deferredCalls, 0);
    EXPECT_EQ (immediateCalls, 1);

    ParameterWatch::deliverPendingChanges();
    EXPECT_EQ (deferredCalls, 1);
    EXPECT_EQ (immediateCalls, 1);
}

TEST (ParameterWatch, ACallbackMayDeleteOtherWatches)
{
    VantlesAudioProcessor processor;
    auto& level = *processor.apvts.getParameter ("osc1Level");
    auto laterCalls = 0;
    std::unique_ptr<ParameterWatch> later;
    // first is created before later, and its callback deletes later. For laterCalls to stay 0,
    // later must not be called in the same delivery pass that deletes it.
    ParameterWatch first (level, [&] { later.reset(); });
    later = std::make_unique<ParameterWatch> (level, [&] { ++laterCalls; });

    setOnOtherThread (level, level.convertFrom0to1 (0.1f));
    ParameterWatch::deliverPendingChanges();
    EXPECT_EQ (later, nullptr);
    EXPECT_EQ (laterCalls, 0);

    // A second round with later gone must deliver to first alone without touching the deleted
    // watch. Calling reset on the now empty pointer again does nothing.
    setOnOtherThread (level, level.convertFrom0to1 (0.2f));
    ParameterWatch::deliverPendingChanges();
}

TEST (ParameterAttachments, SliderFollowsAutomationFromTheMessageThreadOnly)
{
    VantlesAudioProcessor processor;
    juce::Slider slider;
    vantles::ui::SliderAttachment attachment (processor.apvts, "filterCutoff", slider);
    auto& cutoff = *processor.apvts.getParameter ("filterCutoff");

    // The attachment sets the double-click value to the parameter's default in real units. It also
    // maps the slider's proportions through the parameter's skewed range, so 1000 Hz sits at the
    // same proportion on both.
    EXPECT_DOUBLE_EQ (slider.getDoubleClickReturnValue(), cutoff.convertFrom0to1 (cutoff.getDefaultValue()));
    EXPECT_NEAR (slider.valueToProportionOfLength (1000.0), cutoff.convertTo0to1 (1000.0f), 1e-6);

    setOnOtherThread (cutoff, cutoff.convertFrom0to1 (0.5f));
    // The cutoff default is 20000, so the slider must still show it until the flagged change is
    // delivered.
    EXPECT_NEAR (slider.getValue(), cutoff.convertFrom0to1 (cutoff.getDefaultValue()), 1e-3) << "no update off-thread";

    ParameterWatch::deliverPendingChanges();
    EXPECT_NEAR (slider.getValue(), cutoff.convertFrom0to1 (0.5f), 1e-2);
}

TEST (ParameterAttachments, EachControlWritesOneGesturePerEdit)
{
    VantlesAudioProcessor processor;

    // A 240-pixel track over the 0 to 24 drive range puts x 120 at roughly the middle, well above
    // 6.
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setBounds (0, 0, 240, 20);
    vantles::ui::SliderAttachment sliderAttachment (processor.apvts, "drive", slider);
    GestureCount driveGestures (*processor.apvts.getParameter ("drive"));
    // Builds a synthetic left-button event at the given x, with the slider as both event and
    // originating component, and a fixed mouse-down position of (10, 10).
    auto mouse = [&] (float x)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, 10.0f },
                                 juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &slider,
                                 &slider, now, { 10.0f, 10.0f }, now, 1, false);
    };
    // One press, two drags and a release must form one gesture with one begin, one end and more
    // than one change. The final raw value must equal the slider's value.
    slider.mouseDown (mouse (10.0f));
    slider.mouseDrag (mouse (100.0f));
    slider.mouseDrag (mouse (120.0f));
    slider.mouseUp (mouse (120.0f));
    EXPECT_EQ (driveGestures.begins, 1);
    EXPECT_EQ (driveGestures.ends, 1);
    EXPECT_GT (driveGestures.changes, 1);
    EXPECT_NEAR (rawValue (processor, "drive"), slider.getValue(), 1e-4);
    EXPECT_GT (slider.getValue(), 6.0);

    juce::ToggleButton button;
    vantles::ui::ButtonAttachment buttonAttachment (processor.apvts, "legato", button);
    GestureCount legatoGestures (*processor.apvts.getParameter ("legato"));
    // The button is set to the opposite of the current state, so the edit is a real change
    // whatever the default is (legato defaults to off).
    const auto legatoWasOn = rawValue (processor, "legato") >= 0.5f;
    button.setToggleState (! legatoWasOn, juce::sendNotificationSync);
    EXPECT_EQ (legatoGestures.begins, 1);
    EXPECT_EQ (legatoGestures.ends, 1);
    EXPECT_EQ (rawValue (processor, "legato") >= 0.5f, ! legatoWasOn);

    juce::ComboBox comboBox;
    // Items are added with ids starting at 1, before the attachment, so item index 3 is choice
    // index 3 of filterModel.
    comboBox.addItemList (processor.apvts.getParameter ("filterModel")->getAllValueStrings(), 1);
    vantles::ui::ComboBoxAttachment comboAttachment (processor.apvts, "filterModel", comboBox);
    GestureCount modelGestures (*processor.apvts.getParameter ("filterModel"));
    comboBox.setSelectedItemIndex (3, juce::sendNotificationSync);
    EXPECT_EQ (modelGestures.begins, 1);
    EXPECT_EQ (modelGestures.ends, 1);
    EXPECT_FLOAT_EQ (rawValue (processor, "filterModel"), 3.0f);

    // This write comes from the message thread, and the combo box shows it without a delivery
    // pass.
    setParameter (processor, "filterModel", 1.0f);
    EXPECT_EQ (comboBox.getSelectedItemIndex(), 1) << "message-thread changes reach the control at once";
}

TEST (ParameterAttachments, ASliderKeyIsAGestureOfItsOwnAndAKeyDuringADragJoinsTheDrags)
{
    VantlesAudioProcessor processor;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    vantles::ui::SliderAttachment attachment (processor.apvts, "drive", slider);
    auto& drive = *processor.apvts.getParameter ("drive");

    {
        GestureCount gestures (drive);
        // A key press on its own opens and closes a gesture around its single change.
        slider.keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
        EXPECT_EQ (gestures.changes, 1);
        EXPECT_TRUE (gestures.isOneGesture());
    }

    GestureCount gestures (drive);
    {
        // The scoped drag notification opens a gesture that lasts until the end of this block. The
        // key press inside it joins that gesture instead of opening its own, so the total is still
        // one gesture with one change.
        const juce::Slider::ScopedDragNotification drag (slider);
        slider.keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
    }
    EXPECT_EQ (gestures.changes, 1);
    EXPECT_TRUE (gestures.isOneGesture());
}
