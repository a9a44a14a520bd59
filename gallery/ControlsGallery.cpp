/*
 * Renders pictures of the small controls: knobs, value chips, the detune bar, bipolar bars, and
 * segment and wave cells. One processor is shared by all the paint functions in turn. setPlain
 * converts a value in the parameter's own units to its normalised position and delivers pending
 * watch changes at once, so the widget shows the value before it is written. Knob and chip scenes
 * call mouse and drag-and-drop handlers directly and use the matrix helpers to route modulation,
 * clearing the destinations they routed afterwards. Row lays control families out side by side.
 */
#include "Gallery.h"
#include "GalleryMouse.h"
#include "MenuPicture.h"
#include "processor/VantlesAudioProcessor.h"
#include "ui/Palette.h"
#include "ui/ParameterAttachments.h"
#include "ui/widgets/BipolarBar.h"
#include "ui/widgets/DetuneBar.h"
#include "ui/widgets/KnobWidget.h"
#include "ui/widgets/KnobWiring.h"
#include "ui/widgets/ModulationSlots.h"
#include "ui/widgets/SegCell.h"
#include "ui/widgets/ValueChip.h"
#include "ui/widgets/WaveCell.h"

#include <memory>
#include <vector>

namespace
{
using namespace vantles::ui;
using widgets::KnobWidget;
using vantles::gallery::MenuPicture;

// Every picture in this file is written over the card colour.
const auto backdrop = palette::card;

void setPlain (VantlesAudioProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    // Changes are delivered straight away so that listening widgets show the value before the next
    // picture.
    ParameterWatch::deliverPendingChanges();
}

using vantles::gallery::mouseAt;

juce::String decibelText (double value)
{
    // Negative values get a prefix character before their magnitude: -12 gives that prefix
    // followed by "12.0 dB", while 0 and 6 give "0.0 dB" and "6.0 dB".
    return value < 0.0 ? juce::String::fromUTF8 ("\xe2\x88\x92") + juce::String (-value, 1) + " dB"
                       : juce::String (value, 1) + " dB";
}

/** Children laid out in a row with a gap, for pictures of control families. */
class Row : public juce::Component
{
public:
    void add (std::unique_ptr<juce::Component> child)
    {
        // Each child goes one gap right of the previous child's right edge, or one gap in for the
        // first. With children 40 and 50 wide, x is 6 and then 52, and the row becomes 108 wide.
        const auto x = children.empty() ? gap : children.back()->getRight() + gap;
        child->setTopLeftPosition (x, gap);
        addAndMakeVisible (*child);
        // Height only grows, to the tallest child's bottom plus one gap.
        setSize (child->getRight() + gap, juce::jmax (getHeight(), child->getBottom() + gap));
        // The row owns its children, so they live exactly as long as it does.
        children.push_back (std::move (child));
    }

private:
    static constexpr int gap = 6;
    std::vector<std::unique_ptr<juce::Component>> children;
};

void paintKnobs (vantles::gallery::Writer& w, VantlesAudioProcessor& processor)
{
    KnobWidget knob (2, false, false);
    // The attachment ties the knob to osc1Level, so each setPlain below moves the knob.
    SliderAttachment attachment (processor.apvts, "osc1Level", knob);
    knob.setLabel ("Level");
    knob.setValueFormatter (decibelText);

    // The values are -60, 0 and 6 in the parameter's own units, the range ends and default the
    // decibel formatter shows.
    for (const auto& [value, name] :
         {std::pair<float, const char*>{-60.0f, "knob-minimum"}, {0.0f, "knob-default"}, {6.0f, "knob-maximum"}})
    {
        setPlain (processor, "osc1Level", value);
        w.write (knob, name, backdrop);
    }

    setPlain (processor, "osc1Level", -12.0f);
    // Synthetic events drive hover and press directly, and the mouse-up and exit that follow
    // return the knob to rest.
    knob.mouseEnter (mouseAt (knob, {30, 30}));
    w.write (knob, "knob-hovered", backdrop);
    knob.mouseDown (mouseAt (knob, {32, 32}));
    w.write (knob, "knob-pressed", backdrop);
    knob.mouseUp (mouseAt (knob, {32, 32}));
    knob.mouseExit (mouseAt (knob, {100, 100}));

    knob.setLearning (true);
    w.write (knob, "knob-learning", backdrop);
    knob.setLearning (false);

    // Wires the knob to matrix destination 8, which the drag-enter, drop and slotForDestination
    // calls below work with.
    vantles::ui::matrix::wireKnob (knob, processor, "osc1Level", 8);
    knob.itemDragEnter ({"lfo1", nullptr, {}});
    w.write (knob, "knob-source-drag-over", backdrop);
    knob.itemDropped ({"lfo1", nullptr, {}});

    // This is the slot the drop filled; its amount parameter is set next to a positive and then a
    // negative value.
    const auto slot = vantles::ui::matrix::slotForDestination (processor.apvts, 8);

    for (const auto& [amount, name] :
         {std::pair<float, const char*>{0.6f, "knob-modulated-positive"}, {-0.45f, "knob-modulated-negative"}})
    {
        setPlain (processor, "mod" + juce::String (slot) + "Amount", amount);
        w.write (knob, name, backdrop);
    }

    // A ring edit in progress draws the amount arc bolder.
    const juce::Point<float> onRing (32.0f + 31.0f, 32.0f);
    // The press at onRing is released and destination 8 cleared afterwards, so the first
    // context-menu picture starts unrouted.
    knob.mouseDown (mouseAt (knob, onRing));
    w.write (knob, "knob-ring-edit", backdrop);
    knob.mouseUp (mouseAt (knob, onRing));
    vantles::ui::matrix::clearDestination (processor.apvts, 8);

    MenuPicture menu (knob.createContextMenu());
    w.write (menu, "knob-menu", backdrop);
    // Routing source 5 to destination 8 between the two menus makes the second picture show the
    // menu of a modulated knob.
    matrix::assignSource (processor.apvts, 5, 8);
    MenuPicture modulatedMenu (knob.createContextMenu());
    w.write (modulatedMenu, "knob-menu-modulated", backdrop);
    vantles::ui::matrix::clearDestination (processor.apvts, 8);
    // The level returns to 0 before the next paint function reuses the processor.
    setPlain (processor, "osc1Level", 0.0f);
}

void paintKnobKinds (vantles::gallery::Writer& w, VantlesAudioProcessor& processor)
{
    Row kinds;
    std::vector<std::unique_ptr<SliderAttachment>> attachments;
    // ids and labels run parallel to the kind index 0 to 3.
    const char* ids[] = {"glideTime", "outputGain", "osc1DcwDepth", "filterCutoff"};
    const char* labels[] = {"Glide", "Master", "DCW", "Cutoff with a long caption"};

    for (auto kind = 0; kind < 4; ++kind)
    {
        auto knob = std::make_unique<KnobWidget> (kind, false, false);
        // Attachments are kept in a vector so each knob stays attached until its row's picture is
        // written.
        attachments.push_back (std::make_unique<SliderAttachment> (processor.apvts, ids[kind], *knob));
        knob->setLabel (labels[kind]);
        kinds.add (std::move (knob));
    }

    setPlain (processor, "osc1DcwDepth", 0.7f);
    setPlain (processor, "filterCutoff", 1200.0f);
    w.write (kinds, "knob-size-kinds", backdrop);
    // Cleared before the bipolar knobs reuse the vector.
    attachments.clear();

    Row bipolar;
    for (const auto value : {0.0f, 90.0f, -135.0f})
    {
        auto knob = std::make_unique<KnobWidget> (0, true, false);
        attachments.push_back (std::make_unique<SliderAttachment> (processor.apvts, "osc2PhaseOffset", *knob));
        knob->setLabel ("Phase");
        // Each knob is set without notification, so the three show different phases although all
        // attach to one parameter.
        knob->setValue (value, juce::dontSendNotification);
        bipolar.add (std::move (knob));
    }

    w.write (bipolar, "knob-bipolar-zero-positive-negative", backdrop);
    attachments.clear();

    KnobWidget hidden (0, false, false);
    SliderAttachment hiddenAttachment (processor.apvts, "osc1DcwDepth", hidden);
    // The text-hidden picture uses a separate knob, so the row knobs above keep their text.
    hidden.hideText();
    w.write (hidden, "knob-text-hidden", backdrop);
}

void paintChips (vantles::gallery::Writer& w, VantlesAudioProcessor& processor)
{
    widgets::ValueChip level (processor.apvts, "osc1Level", "LVL");
    setPlain (processor, "osc1Level", -6.0f);
    w.write (level, "chip-short-value", backdrop);

    widgets::ValueChip sub (processor.apvts, "subLevel", "LVL");
    // The level is set to -90 for the picture of the level floor.
    setPlain (processor, "subLevel", -90.0f);
    w.write (sub, "chip-level-floor", backdrop);

    // A routing made through a knob or a source chip's menu: the bar follows the slots.
    vantles::ui::matrix::assignSource (processor.apvts, 5, 8);
    // assignSource does not go through setPlain, so the change is delivered here by hand.
    ParameterWatch::deliverPendingChanges();
    w.write (level, "chip-source-bar-routed-elsewhere", backdrop);
    vantles::ui::matrix::clearDestination (processor.apvts, 8);
    ParameterWatch::deliverPendingChanges();

    widgets::ValueChip attack (processor.apvts, "ampRelease", "Release");
    setPlain (processor, "ampRelease", 1.25f);
    // The same chip is written at widths 60, 34 and 26, giving the caption-dropped, shrunk and
    // elided pictures in that order.
    attack.setSize (60, 22);
    w.write (attack, "chip-overlong-caption-dropped", backdrop);
    attack.setSize (34, 22);
    w.write (attack, "chip-overlong-shrunk", backdrop);
    attack.setSize (26, 22);
    w.write (attack, "chip-overlong-elided", backdrop);

    widgets::ValueChip filter (processor.apvts, "filterEnabled", "FLT");
    setPlain (processor, "filterEnabled", 1.0f);
    w.write (filter, "chip-on", backdrop);
    setPlain (processor, "filterEnabled", 0.0f);
    w.write (filter, "chip-off", backdrop);
    // The filter is left enabled for the scenes that follow.
    setPlain (processor, "filterEnabled", 1.0f);

    widgets::ValueChip shape (processor.apvts, "lfo1Shape", "Shape");
    w.write (shape, "chip-choice", backdrop);

    widgets::ValueChip rate (processor.apvts, "lfo1Rate", "Rate");
    setPlain (processor, "lfo1Sync", 1.0f);
    // The rate is set as a normalised position of 0.35 while sync is on, instead of through
    // setPlain.
    processor.apvts.getParameter ("lfo1Rate")->setValueNotifyingHost (0.35f);
    w.write (rate, "chip-synchronised-rate", backdrop);
    // Sync is turned off again once the picture is written.
    setPlain (processor, "lfo1Sync", 0.0f);

    widgets::ValueChip cutoff (processor.apvts, "filterCutoff", "Cut");
    setPlain (processor, "filterCutoff", 2400.0f);
    // A drag-enter and then a drop of the modwheel source, with a picture after each.
    cutoff.itemDragEnter ({"modwheel", nullptr, {}});
    w.write (cutoff, "chip-source-drag-over", backdrop);
    cutoff.itemDropped ({"modwheel", nullptr, {}});
    w.write (cutoff, "chip-source-bar", backdrop);
    // Destination 1 is cleared and the change delivered before the inline-editing picture.
    vantles::ui::matrix::clearDestination (processor.apvts, 1);
    ParameterWatch::deliverPendingChanges();

    // The double-click handler is called directly to open the chip's inline editor.
    cutoff.mouseDoubleClick (mouseAt (cutoff, {20, 10}, 2));
    w.write (cutoff, "chip-inline-editing", backdrop);
}

void paintDetune (vantles::gallery::Writer& w, VantlesAudioProcessor& processor)
{
    widgets::DetuneBar bar (processor.apvts);

    // The two ends of the range, the centre and one off-centre value, in the parameter's own
    // units.
    for (const auto& [cents, name] : {std::pair<float, const char*>{-100.0f, "detune-minimum"},
                                      {0.0f, "detune-centre"},
                                      {37.0f, "detune-plus-37"},
                                      {100.0f, "detune-maximum"}})
    {
        setPlain (processor, "osc2Detune", cents);
        w.write (bar, name, backdrop);
    }

    // A negative value is set before the double-click that opens the inline editor.
    setPlain (processor, "osc2Detune", -12.0f);
    bar.mouseDoubleClick (mouseAt (bar, {50, 16}, 2));
    w.write (bar, "detune-inline-editing", backdrop);
}

void paintBars (vantles::gallery::Writer& w)
{
    widgets::BipolarBar bar;

    for (const auto& [value, name] : {std::pair<float, const char*>{-0.4f, "bipolar-negative"},
                                      {0.0f, "bipolar-zero"},
                                      {0.25f, "bipolar-positive"}})
    {
        bar.setValue (value);
        w.write (bar, name, backdrop);
    }

    // Widened to 156 for the matrix-row picture at full negative.
    bar.setTrackWidth (156);
    bar.setValue (-1.0f);
    w.write (bar, "bipolar-matrix-row-full-negative", backdrop);
}

void paintCells (vantles::gallery::Writer& w)
{
    Row segments;
    const char* texts[] = {"lin", "exp", "white", "pink", "post filter"};

    for (auto i = 0; i < 5; ++i)
    {
        auto cell = std::make_unique<widgets::SegCell> (texts[i]);
        // Cells 1 and 3 are lit and cell 2 is hovered, matching the picture's name.
        cell->setToggleState (i == 1 || i == 3, juce::dontSendNotification);

        if (i == 2)
            cell->setState (juce::Button::buttonOver);

        segments.add (std::move (cell));
    }

    w.write (segments, "seg-cells-unlit-lit-hovered", backdrop);

    // Nine wave cells, indices 0 to 8, are written once unlit and once lit.
    for (const auto lit : {false, true})
    {
        Row waves;

        for (auto wave = 0; wave < 9; ++wave)
        {
            auto cell = std::make_unique<widgets::WaveCell> (wave);
            cell->setToggleState (lit, juce::dontSendNotification);
            waves.add (std::move (cell));
        }

        w.write (waves, lit ? "wave-cells-lit" : "wave-cells-unlit", backdrop);
    }

    widgets::WaveCell hovered (5);
    hovered.setState (juce::Button::buttonOver);
    w.write (hovered, "wave-cell-hovered", backdrop);
}

// The paint functions run in this order on one processor, and each inherits the parameter values
// the previous one left.
vantles::gallery::Section section ("controls",
                                   [] (vantles::gallery::Writer& w)
                                   {
                                       VantlesAudioProcessor processor;
                                       paintKnobs (w, processor);
                                       paintKnobKinds (w, processor);
                                       paintChips (w, processor);
                                       paintDetune (w, processor);
                                       paintBars (w);
                                       paintCells (w);
                                   });
} // namespace
