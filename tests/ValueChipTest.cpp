/*
 * These tests cover ValueChip, a chip bound to one parameter of the processor's tree. They check
 * its text formatting, its handling of choices, switches and synced rates, and that a chip with an
 * unknown id ignores input. They check dragging, wheel and press editing, each counted as one host
 * gesture, and the inline editor's commit and cancel paths. They also check drag-and-drop routing
 * of modulation sources and the source bar that follows the matrix slots. The Chip fixture owns
 * the processor, and WidgetInspector reads what a chip shows.
 */
#include "WidgetInspector.h"
#include "WidgetTestHelpers.h"
#include "ui/Palette.h"
#include "ui/widgets/ModulationSlots.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vantles::test;
using vantles::ui::widgets::ValueChip;
using vantles::ui::widgets::WidgetInspector;
namespace palette = vantles::ui::palette;

namespace
{
// Expected negative texts start with this multibyte UTF-8 sign, so an ASCII hyphen would fail the
// comparison.
const juce::String minus = juce::String::fromUTF8 ("\xe2\x88\x92");

juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

class Chip : public ::testing::Test
{
protected:
    // Sets the value first and then builds a temporary chip, so the result is the text the chip
    // shows right after construction.
    juce::String shows (const juce::String& id, float value)
    {
        setPlain (processor, id, value);
        return WidgetInspector::shownText (ValueChip (processor.apvts, id, "X"));
    }

    // Returns the first TextEditor child, or nullptr when no inline editor is open.
    juce::TextEditor* inlineEditor (ValueChip& chip)
    {
        for (auto* child : chip.getChildren())
            if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
                return editor;

        return nullptr;
    }

    VantlesAudioProcessor processor;
};
} // namespace

TEST (ValueChip, FormatsEachKindOfValue)
{
    struct Case
    {
        const char* id;
        float value;
        juce::String text;
    };

    // Cutoff below 1000 is shown in whole Hz (999.6 gives 1000 Hz) and from 1000 in kHz with two
    // decimals. Times below 1 s are shown in ms (0.9996 gives 1000 ms). subLevel at -90 shows a
    // floor text, while -89.9 still shows digits. filterEnvAmount has an explicit plus at zero,
    // unlike osc1Level, and osc1Wave formats to an empty string.
    const Case cases[] = {
        {"filterCutoff", 999.4f, "999 Hz"},
        {"filterCutoff", 999.6f, "1000 Hz"},
        {"filterCutoff", 1000.0f, "1.00 kHz"},
        {"filterCutoff", 20000.0f, "20.00 kHz"},
        {"outputGain", -6.0f, minus + "6.0 dB"},
        { "subLevel", -90.0f, minus + utf8 ("\xe2\x88\x9e dB") },
        {"subLevel", -89.9f, minus + "89.9 dB"},
        {"osc1Level", 0.0f, "0.0 dB"},
        {"filterEnvAmount", 0.0f, "+0.0 dB"},
        {"filterEnvAmount", -12.0f, minus + "12.0 dB"},
        {"mod1Amount", 0.5f, "50%"},
        {"mod1Amount", -0.25f, minus + "25%"},
        {"ampSustain", 0.8f, "80%"},
        {"ampAttack", 0.005f, "5 ms"},
        {"ampAttack", 0.9996f, "1000 ms"},
        {"ampAttack", 1.5f, "1.50 s"},
        {"glideTime", 0.25f, "250 ms"},
        {"lfo1Rate", 1.0f, "1.00 Hz"},
        {"lfoSyncBpm", 120.0f, "120"},
        { "osc2Detune", -7.2f, minus + utf8 ("7.2 \xc2\xa2") },
        { "osc2Detune", 7.2f, utf8 ("7.2 \xc2\xa2") },
        {"osc2DetuneHz", -3.0f, minus + "3.0 Hz"},
        { "osc2PhaseOffset", -90.0f, minus + utf8 ("90\xc2\xb0") },
        { "lfo1Phase", 45.0f, utf8 ("45\xc2\xb0") },
        {"filterReso", 0.5f, "0.50"},
        {"oscDrift", 0.25f, "25%"},
        {"noiseRouting", 1.0f, "100%"},
        {"ampRelease", 0.2f, "200 ms"},
        {"velToDrive", 0.5f, "50%"},
        {"osc1Wave", 1.0f, ""},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.value));
        EXPECT_EQ (WidgetInspector::formatted (c.id, (double) c.value), c.text);
    }
}

TEST_F (Chip, ShowsChoicesSwitchesAndUnformattedValues)
{
    // Choice parameters show their choice name and switches show ON or OFF. Other values use the
    // same formatting as formatted.
    const std::tuple<const char*, float, const char*> cases[] = {
        {"lfo1Shape", 3.0f, "S&H"},
        {"lfo1Shape", 0.0f, "SIN"},
        {"filterModel", 1.0f, "TB303"},
        {"filterEnabled", 1.0f, "ON"},
        {"filterEnabled", 0.0f, "OFF"},
        {"outputGain", -6.0f,
         "\xe2\x88\x92"
         "6.0 dB"},
        {"filterCutoff", 20.0f, "20 Hz"},
        {"driveGain", 0.0f, "0.0 dB"},
    };

    for (const auto& [id, value, text] : cases)
    {
        SCOPED_TRACE (id);
        EXPECT_EQ (shows (id, value), juce::String::fromUTF8 (text));
    }
}

TEST_F (Chip, TheRateReadsAsADivisionWhileSynchronised)
{
    ValueChip chip (processor.apvts, "lfo1Rate", "RATE");
    setPlain (processor, "lfo1Sync", 1.0f);
    // While synced, normalized 0 reads 1/1 and normalized 1 reads 1/32. With sync off, a plain 1
    // reads as a rate in Hz.
    parameter (processor, "lfo1Rate").setValueNotifyingHost (0.0f);
    EXPECT_EQ (WidgetInspector::shownText (chip), "1/1");
    parameter (processor, "lfo1Rate").setValueNotifyingHost (1.0f);
    EXPECT_EQ (WidgetInspector::shownText (chip), "1/32");

    setPlain (processor, "lfo1Sync", 0.0f);
    setPlain (processor, "lfo1Rate", 1.0f);
    EXPECT_EQ (WidgetInspector::shownText (chip), "1.00 Hz");
}

TEST_F (Chip, AnUnboundChipShowsItsTextAndIgnoresInput)
{
    // The id names no parameter. The chip shows the text it was given, no input opens an editor,
    // and the drop leaves destination 1's slot at 0.
    ValueChip chip (processor.apvts, "noSuchParameter", "X");
    chip.setText ("fixed");
    EXPECT_EQ (WidgetInspector::shownText (chip), "fixed");

    chip.mouseDown (mouseAt (chip, {10, 10}));
    chip.mouseWheelMove (mouseAt (chip, {10, 10}), wheel (1.0f));
    chip.mouseDoubleClick (mouseAt (chip, {10, 10}));
    EXPECT_EQ (inlineEditor (chip), nullptr);

    chip.itemDropped (dragOf ("lfo1"));
    EXPECT_EQ (WidgetInspector::sourceId (chip), "");
    EXPECT_EQ (vantles::ui::matrix::slotForDestination (processor.apvts, 1), 0);
}

TEST_F (Chip, A200PixelDragSpansTheRangeAndTheFineModifierATenth)
{
    ValueChip chip (processor.apvts, "filterReso", "RES");
    auto& reso = parameter (processor, "filterReso");

    struct Case
    {
        juce::ModifierKeys modifiers;
        float dy, expected;
    };

    // A 200-pixel upward drag covers the whole normalized range, and 100 pixels covers half. Shift
    // or ctrl divide the movement by ten (-200 gives 0.1, -100 gives 0.05). A downward drag from 0
    // clamps at 0.
    const Case cases[] = {
        {juce::ModifierKeys::leftButtonModifier, -200.0f, 1.0f},
        {juce::ModifierKeys::leftButtonModifier, -100.0f, 0.5f},
        {juce::ModifierKeys::leftButtonModifier, 50.0f, 0.0f},
        {juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier), -200.0f,
         0.1f},
        {juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier), -100.0f,
         0.05f},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.dy);
        // Resetting before each case makes the expected values absolute. The counter is created
        // after the reset, so the reset's own change is not counted.
        reso.setValueNotifyingHost (0.0f);
        GestureCount count (reso);
        const juce::Point<float> start (40.0f, 11.0f);

        chip.mouseDown (mouseAt (chip, start, c.modifiers));
        // The last argument is the mouse-down position, so drag distance is measured from start.
        chip.mouseDrag (mouseAt (chip, start + juce::Point<float> (0.0f, c.dy), c.modifiers, 1, start));
        chip.mouseUp (mouseAt (chip, start + juce::Point<float> (0.0f, c.dy), {}, 1, start));

        EXPECT_NEAR (reso.getValue(), c.expected, 1.0e-5f);
        EXPECT_TRUE (count.isOneGesture());
    }
}

TEST_F (Chip, AWheelNotchMovesAHundredthOfTheRange)
{
    ValueChip chip (processor.apvts, "filterReso", "RES");
    auto& reso = parameter (processor, "filterReso");
    reso.setValueNotifyingHost (0.5f);
    GestureCount count (reso);

    chip.mouseWheelMove (mouseAt (chip, {10, 10}, {}), wheel (1.0f, 3.0f));

    // One wheel notch moves a hundredth of the range: 0.5 becomes 0.51.
    EXPECT_NEAR (reso.getValue(), 0.51f, 1.0e-5f);
    EXPECT_TRUE (count.isOneGesture());
}

TEST_F (Chip, APressTogglesAnOnOffParameterAtOnce)
{
    ValueChip chip (processor.apvts, "filterEnabled", "FLT");
    auto& enabled = parameter (processor, "filterEnabled");

    // The switch starts on, so the first press gives 0 and the second gives 1. The 210-pixel
    // upward drag after each press must not change it again.
    for (const auto expected : {0.0f, 1.0f})
    {
        GestureCount count (enabled);
        chip.mouseDown (mouseAt (chip, {10, 10}));
        chip.mouseDrag (
            mouseAt (chip, {10, -200}, juce::ModifierKeys::leftButtonModifier, 1, juce::Point<float> (10, 10)));
        chip.mouseUp (mouseAt (chip, {10, -200}, {}, 1, juce::Point<float> (10, 10)));
        EXPECT_EQ (enabled.getValue(), expected);
        EXPECT_TRUE (count.isOneGesture()) << "the drag moves nothing";
    }
}

TEST_F (Chip, TypedTextSetsTheValueInOneGesture)
{
    struct Case
    {
        const char* typed;
        float expected;
    };

    // Text with a unit and leading spaces parses to its number. Unparseable text, nan and negative
    // input give 20, and a huge exponent or 50000 gives 20000, so every result lands in the 20 to
    // 20000 range.
    const Case cases[] = {
        {"250 Hz", 250.0f}, {"  1234.5", 1234.5f}, {"abc", 20.0f}, {"nan", 20.0f}, {"1e4294967297", 20000.0f}, {"50000", 20000.0f}, {"-3", 20.0f},
    };

    ValueChip chip (processor.apvts, "filterCutoff", "CUT");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        chip.mouseDoubleClick (mouseAt (chip, {10, 10}));
        auto* editor = inlineEditor (chip);
        ASSERT_NE (editor, nullptr);
        // The editor is inset 4 pixels from the left and 2 from the top.
        EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (4, 2, 79, 18));

        GestureCount count (parameter (processor, "filterCutoff"));
        editor->setText (c.typed, false);
        pressKey (*editor, juce::KeyPress::returnKey);

        // The tolerance is relative to the expected value, since it scales from 20 to 20000.
        EXPECT_NEAR (plain (processor, "filterCutoff"), c.expected, c.expected * 1.0e-5f);
        EXPECT_TRUE (count.isOneGesture());
        EXPECT_EQ (inlineEditor (chip), nullptr);
    }
}

TEST_F (Chip, TheEditorStartsWithThePlainValueAndEscapeKeepsIt)
{
    parameter (processor, "filterCutoff").setValueNotifyingHost (0.0f);
    ValueChip chip (processor.apvts, "filterCutoff", "CUT");
    chip.mouseDoubleClick (mouseAt (chip, {10, 10}));
    auto* editor = inlineEditor (chip);
    ASSERT_NE (editor, nullptr);
    // Normalized 0 is 20 Hz, and the editor shows the plain value with four decimals.
    EXPECT_EQ (editor->getText(), "20.0000");

    GestureCount count (parameter (processor, "filterCutoff"));
    editor->setText ("1000", false);
    pressKey (*editor, juce::KeyPress::escapeKey);

    EXPECT_EQ (inlineEditor (chip), nullptr);
    // Escape closes the editor without beginning a gesture or changing the value.
    EXPECT_EQ (count.changes + count.begins, 0);
}

TEST_F (Chip, LosingTheFocusCommitsTheTypedValue)
{
    ValueChip chip (processor.apvts, "filterCutoff", "CUT");
    chip.mouseDoubleClick (mouseAt (chip, {10, 10}));
    auto* editor = inlineEditor (chip);
    ASSERT_NE (editor, nullptr);

    GestureCount count (parameter (processor, "filterCutoff"));
    editor->setText ("300", false);
    // Calling onFocusLost directly stands in for the editor losing focus, which commits just as
    // Return does.
    editor->onFocusLost();

    EXPECT_NEAR (plain (processor, "filterCutoff"), 300.0f, 0.01f);
    EXPECT_TRUE (count.isOneGesture());
    EXPECT_EQ (inlineEditor (chip), nullptr);
}

TEST_F (Chip, ADroppedSourceRoutesAndShowsItsBar)
{
    ValueChip chip (processor.apvts, "filterCutoff", "CUT");
    // Only drag descriptions that are non-empty strings are accepted; an empty string or a number
    // is refused.
    EXPECT_TRUE (chip.isInterestedInDragSource (dragOf ("lfo1")));
    EXPECT_FALSE (chip.isInterestedInDragSource (dragOf ("")));
    EXPECT_FALSE (chip.isInterestedInDragSource (dragOf (5)));

    chip.itemDragEnter (dragOf ("lfo1"));
    chip.itemDropped (dragOf ("lfo1"));
    EXPECT_EQ (WidgetInspector::sourceId (chip), "lfo1");
    EXPECT_EQ (WidgetInspector::sourceBarColour (chip), palette::sourceLfo);
    // The drop on cutoff, destination 1, routes into slot 2, and the bar is drawn in the LFO
    // source colour near the bottom edge at y 21.
    EXPECT_EQ (vantles::ui::matrix::slotForDestination (processor.apvts, 1), 2);

    const auto image = snapshot (chip);
    EXPECT_TRUE (near (image.getPixelAt (40, 21), palette::sourceLfo)) << "the bar along the bottom edge";

    // An unknown source name leaves the existing route in place.
    chip.itemDropped (dragOf ("nonsense"));
    EXPECT_EQ (WidgetInspector::sourceId (chip), "lfo1") << "a failed drop leaves the routing, and its bar";
}

TEST_F (Chip, TheSourceBarFollowsTheSlots)
{
    namespace matrix = vantles::ui::matrix;
    auto& state = processor.apvts;
    constexpr int cutoff = 1;
    // Captured before any routing, so applying it later works as a preset load that clears the
    // route.
    const auto defaults = processor.createStateXml();
    const auto deliver = [] { vantles::ui::ParameterWatch::deliverPendingChanges(); };

    ValueChip chip (state, "filterCutoff", "CUT");
    ValueChip attack (state, "ampAttack", "A");
    EXPECT_EQ (WidgetInspector::sourceId (chip), "");

    // Each entry removes the cutoff route in a different way. The last one sets slot 2's source
    // from another thread, as host automation would.
    const std::pair<const char*, std::function<void()>> removals[] = {
        { "the matrix row's clear", [&] { matrix::clearSlot (state, matrix::slotForDestination (state, cutoff)); } },
        { "a knob's Remove modulation", [&] { matrix::clearDestination (state, cutoff); } },
        { "a preset load", [&] { processor.applyPresetState (*defaults); } },
        { "automation of the source", [&] { setOnOtherThread (parameter (processor, "mod2Source"), 0.0f); } },
    };

    for (const auto& [name, remove] : removals)
    {
        SCOPED_TRACE (name);

        chip.itemDropped (dragOf ("dcw2Env"));
        EXPECT_EQ (WidgetInspector::sourceId (chip), "dcw2Env");
        EXPECT_EQ (WidgetInspector::sourceBarColour (chip), palette::sourceDcw2);

        // A knob's drop or menu and a source chip's assign menu all route through assignSource.
        ASSERT_TRUE (matrix::assignSource (state, 2, cutoff));
        // The chip learns of matrix changes only when pending parameter changes are delivered.
        deliver();
        EXPECT_EQ (WidgetInspector::sourceId (chip), "key") << "a new source for the same routing";
        EXPECT_EQ (WidgetInspector::sourceBarColour (chip), palette::sourceKey);

        remove();
        deliver();
        EXPECT_EQ (WidgetInspector::sourceId (chip), "");
        EXPECT_EQ (WidgetInspector::sourceBarColour (chip), juce::Colours::transparentBlack);
        EXPECT_EQ (WidgetInspector::sourceId (attack), "") << "no destination, no bar";
    }

    // A route made with assignSource alone, with no drop, must still show. A chip built afterwards
    // must pick up the existing route when it is constructed.
    matrix::assignSource (state, 5, cutoff);
    deliver();
    EXPECT_EQ (WidgetInspector::sourceId (chip), "lfo1") << "a routing made through a knob";

    ValueChip later (state, "filterCutoff", "CUT");
    EXPECT_EQ (WidgetInspector::sourceId (later), "lfo1") << "a routing made before the chip";
}

TEST_F (Chip, ADropOnAParameterThatIsNoDestinationRoutesNothing)
{
    ValueChip chip (processor.apvts, "ampAttack", "ATK");
    // ampAttack is no modulation destination, so mod2Source, the slot a drop on cutoff fills,
    // stays at 0.
    chip.itemDropped (dragOf ("velocity"));
    EXPECT_EQ (WidgetInspector::sourceId (chip), "");
    EXPECT_EQ (juce::roundToInt (plain (processor, "mod2Source")), 0);
}
