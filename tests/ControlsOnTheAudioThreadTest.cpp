/*
 * Checks that parameter changes made on a thread of their own, standing in for the host's audio
 * thread, allocate nothing while a few widgets, the whole canvas or the whole editor are open. It
 * also checks that the controls catch up only once ParameterWatch::deliverPendingChanges runs on
 * the test's own thread. One helper runs a piece of work on a new thread under an AllocationGuard
 * and returns its count. A second helper moves every parameter that way and then plays a block
 * with a note and a controller message. Each test prepares the processor, builds the interface,
 * sometimes learns a controller, moves parameters and then checks what the interface shows after
 * delivery.
 */
#include "AllocationGuard.h"
#include "ProcessorTestHelpers.h"
#include "WidgetInspector.h"
#include "WidgetTestHelpers.h"
#include "ui/ParameterAttachments.h"
#include "TemporaryHome.h"
#include "ui/Editor.h"
#include "ui/SingleCanvasView.h"
#include "ui/widgets/AdsrRow.h"
#include "ui/widgets/DriveThumbnail.h"
#include "ui/widgets/KnobWidget.h"
#include "ui/widgets/KnobWiring.h"

#include <gtest/gtest.h>

#include <thread>

using namespace vantles::test;
using vantles::ui::ParameterWatch;
using vantles::ui::widgets::KnobWidget;
using vantles::ui::widgets::ValueChip;
using vantles::ui::widgets::WidgetInspector;

namespace
{
/** Runs the work on a thread of its own, as the host's audio thread, and counts its allocations there. */
template <typename Work> int allocationsOnAudioThread (Work&& work)
{
    auto allocations = -1;
    std::thread audio (
        [&]
        {
            // The guard is built on the new thread and covers only the work.
            AllocationGuard guard;
            work();
            allocations = guard.getCount();
        });
    // Joining before the count is read makes sure the thread has finished and has written its
    // result.
    audio.join();
    return allocations;
}
/** Moves every parameter once from the audio thread, where nothing may allocate, then plays a block with a note
    and the given controller message. */
void moveEveryParameterOnTheAudioThread (VantlesAudioProcessor& processor, const juce::MidiMessage& controllerMessage)
{
    for (auto* automated : processor.getParameters())
    {
        SCOPED_TRACE (automated->getName (64));
        // Each parameter moves to the far side of its range so that it really changes: 0.0 goes to
        // 0.9 and 1.0 goes to 0.1.
        const auto target = automated->getValue() < 0.5f ? 0.9f : 0.1f;
        EXPECT_EQ (allocationsOnAudioThread ([&] { automated->setValueNotifyingHost (target); }), 0);
    }

    // The buffers are built before the thread starts, so their own allocations are not counted.
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    midi.addEvent (controllerMessage, 1);
    EXPECT_EQ (allocationsOnAudioThread ([&] { processor.processBlock (buffer, midi); }), 0);
}
} // namespace

TEST (ControlsOnTheAudioThread, ParameterChangesFromTheAudioThreadOnlyFlagTheControls)
{
    VantlesAudioProcessor processor;
    prepare (processor);

    KnobWidget knob (1, false, false);
    vantles::ui::SliderAttachment attachment (processor.apvts, "filterCutoff", knob);
    vantles::ui::matrix::wireKnob (knob, processor, "filterCutoff", 1);
    ValueChip cutoffChip (processor.apvts, "filterCutoff", "CUT");
    ValueChip rateChip (processor.apvts, "lfo1Rate", "RATE");
    vantles::ui::widgets::DetuneBar detune (processor.apvts);
    vantles::ui::widgets::DriveThumbnail drive (processor.apvts);
    vantles::ui::widgets::AdsrRow envelope (&parameter (processor, "osc1DcwAttack"), &parameter (processor, "osc1DcwDecay"),
                                            &parameter (processor, "osc1DcwSustain"),
                                            &parameter (processor, "osc1DcwRelease"));

    // A controller learned through the knob's menu drives the cutoff from inside the processor.
    knob.handleMenuResult (KnobWidget::midiLearnItem);
    // The first controller message after the learn, controller 20 at 0, binds it; the assertion
    // below checks that learning has ended.
    processBlock (processor, blockSize, {{0, controller (20, 0)}});
    ParameterWatch::deliverPendingChanges();
    ASSERT_FALSE (processor.isLearning ("filterCutoff"));

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.addEvent (controller (20, 64), 0);
    // Controller 20 at 64 now moves the cutoff inside processBlock, with the knob and its
    // attachment listening.
    const auto learnedMove = allocationsOnAudioThread ([&] { processor.processBlock (buffer, midi); });
    EXPECT_EQ (learnedMove, 0);

    // Values are normalised to 0 to 1, as setValueNotifyingHost takes them.
    for (const auto& [id, value] :
         {std::pair<const char*, float>{"osc2Detune", 1.0f},
          {"lfo1Rate", 0.35f},
          {"lfo1Sync", 1.0f},
          {"drive", 0.5f},
          {"driveMode", 1.0f},
          {"osc1DcwSustain", 0.25f}})
    {
        SCOPED_TRACE (id);
        auto& automated = parameter (processor, id);
        EXPECT_EQ (allocationsOnAudioThread ([&] { automated.setValueNotifyingHost (value); }), 0);
    }

    ParameterWatch::deliverPendingChanges();
    EXPECT_NEAR (knob.getValue(), plain (processor, "filterCutoff"), 0.5) << "the knob follows once delivered";
    // With lfo1Sync set to 1 and lfo1Rate at 0.35, the rate chip is expected to read 1/4.
    EXPECT_EQ (WidgetInspector::shownText (rateChip), "1/4");
    // Knob 2 is the third parameter passed to the row, the sustain, which was set to 0.25 above.
    EXPECT_NEAR (envelope.getKnob (2).getValue(), 0.25, 1.0e-6);
    EXPECT_EQ (cutoffChip.getNumChildComponents(), 0);
}

TEST (ControlsOnTheAudioThread, WithTheWholeCanvasOpenEveryParameterMovesWithoutAllocating)
{
    VantlesAudioProcessor processor;
    prepare (processor);
    vantles::ui::views::SingleCanvasView canvas (processor);
    canvas.setSize (1100, 568);
    moveEveryParameterOnTheAudioThread (processor, controller (1, 64));

    ParameterWatch::deliverPendingChanges();
    // This is an assert, so the toggle check below reads the cell that osc1Wave actually landed
    // on.
    ASSERT_EQ (juce::roundToInt (plain (processor, "osc1Wave")), 7);
    EXPECT_TRUE (canvas.osc1Card->waveCells[7]->getToggleState()) << "the panels follow once delivered";
}

TEST (ControlsOnTheAudioThread, WithTheWholeEditorOpenAutomationAndLearnedControllersAllocateNothing)
{
    const TemporaryHome home;
    VantlesAudioProcessor processor;
    prepare (processor);
    vantles::ui::Editor editor (processor);
    editor.setActiveView (vantles::ui::matrixViewId);

    // A controller learned for the cutoff, as a knob's menu would set it up.
    processor.beginLearn ("filterCutoff");
    processBlock (processor, blockSize, {{0, controller (21, 0)}});
    ASSERT_FALSE (processor.isLearning ("filterCutoff"));

    moveEveryParameterOnTheAudioThread (processor, controller (21, 100));

    // On the message thread the header, the canvas and the matrix then follow.
    ParameterWatch::deliverPendingChanges();
    // Calling the timer callback directly runs the editor's periodic refresh without waiting for
    // the timer.
    editor.timerCallback();
    EXPECT_EQ (editor.header.octaveLabel.getText(),
               vantles::ui::octaveLabelText (juce::roundToInt (parameter (processor, "octave").getValue() * 4.0f)));
    EXPECT_TRUE (editor.canvasView->osc1Card->waveCells[7]->getToggleState());
    // After the parameters have moved, the preset name is expected to carry an asterisk after
    // init.
    EXPECT_EQ (editor.header.presetNav.getPresetName(), "init *");
}
