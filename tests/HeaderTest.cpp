/*
 * Tests the Header component: the texts for octave, glide and gain, the children's bounds at 1100
 * by 64 and after a resize, their texts and flags, and the binding of the knobs, octave chips and
 * legato tab to processor parameters. Also covered are callbacks to the owner, the preset strip
 * and a painted snapshot. A change made off the message thread only queues a pending change in
 * ParameterWatch. The header shows it after deliverPendingChanges or the shared timer, so most
 * tests deliver between a change and a check. HeaderFixture builds a processor and a header on its
 * apvts.
 */
#include "ui/Header.h"

#include "AllocationGuard.h"
#include "ClickButton.h"
#include "PartialProcessor.h"
#include "ProcessorTestHelpers.h"
#include "WidgetTestHelpers.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

#include <thread>

using namespace vantles::ui;
using vantles::test::clickButton;
using vantles::test::near;
using vantles::test::setOnOtherThread;

namespace
{
// The sign the octave texts and the octave-down chip use, built from its UTF-8 bytes; finite gains
// from formatOutputGain use an ASCII hyphen instead.
const juce::String minus (juce::CharPointer_UTF8 ("\xe2\x88\x92"));

/** A preset document with one parameter set; the others keep their values. */
void loadPresetWith (VantlesAudioProcessor& processor, const juce::String& id, float value)
{
    // Starts from the current state so every other parameter keeps its value; only PARAM children
    // whose id matches are changed, and an unknown id changes none.
    auto document = processor.createStateXml();

    for (auto* param : document->getChildWithTagNameIterator ("PARAM"))
        if (param->getStringAttribute ("id") == id)
            param->setAttribute ("value", value);

    processor.applyPresetState (*document);
}

struct HeaderFixture
{
    // Setting the size runs the layout that the layout and paint tests expect.
    HeaderFixture() { header.setSize (1100, 64); }

    juce::String octaveText() const { return header.octaveLabel.getText(); }
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.apvts.getParameter (id); }

    VantlesAudioProcessor processor;
    // Declared after processor, so it is built after the apvts it binds to and destroyed before
    // it.
    Header header { processor.apvts };
};
} // namespace

TEST (Header, OctaveLabelTexts)
{
    // Index 0 to 4 stands for -2 to +2 octaves, with index 2 as 0.
    const juce::String expected[] = { "OCT " + minus + "2", "OCT " + minus + "1", "OCT 0", "OCT +1", "OCT +2" };

    for (int index = 0; index < 5; ++index)
    {
        SCOPED_TRACE (index);
        EXPECT_EQ (octaveLabelText (index), expected[index]);
    }
}

TEST (Header, KnobValueTexts)
{
    struct Case
    {
        double value;
        juce::String text;
    };
    // Values are seconds: below 1 s they show as rounded whole milliseconds, so 0.9996 reads 1000
    // ms because the choice goes by the value, not the rounded text; from 1 s they show with two
    // decimals.
    const Case glide[] = {
        { 0.0, "0 ms" },       { 0.0004, "0 ms" }, { 0.001, "1 ms" }, { 0.25, "250 ms" },
        { 0.9996, "1000 ms" }, { 1.0, "1.00 s" },  { 1.5, "1.50 s" }, { 2.0, "2.00 s" },
    };

    for (const auto& c : glide)
    {
        SCOPED_TRACE (c.value);
        EXPECT_EQ (formatGlideTime (c.value), c.text);
    }

    const auto minusInfinity = minus + juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x9e dB"));
    // -59.5 and -60 both show the minusInfinity text, while -59.4 is already a finite value with
    // one decimal.
    const Case master[] = {
        { -60.0, minusInfinity }, { -59.5, minusInfinity }, { -59.4, "-59.4 dB" }, { -6.0, "-6.0 dB" },
        { 0.0, "0.0 dB" },        { 3.5, "3.5 dB" },        { 6.0, "6.0 dB" },
    };

    for (const auto& c : master)
    {
        SCOPED_TRACE (c.value);
        EXPECT_EQ (formatOutputGain (c.value), c.text);
    }
}

TEST (Header, LayoutAt1100x64)
{
    HeaderFixture f;
    auto& h = f.header;

    struct Case
    {
        const char* name;
        juce::Component& child;
        juce::Rectangle<int> bounds;
    };
    // Bounds at 1100 by 64.
    const Case cases[] = {
        { "presetNav", h.presetNav, { 128, 14, 395, 36 } },   { "abChip", h.abChip, { 556, 18, 48, 28 } },
        { "browseTab", h.browseTab, { 612, 18, 72, 28 } },    { "octaveLabel", h.octaveLabel, { 714, 18, 56, 28 } },
        { "octaveDown", h.octaveDown, { 778, 18, 28, 28 } },  { "octaveUp", h.octaveUp, { 814, 18, 28, 28 } },
        { "glideKnob", *h.glideKnob, { 875, 6, 52, 52 } },    { "legatoTab", h.legatoTab, { 935, 18, 60, 28 } },
        { "masterKnob", *h.masterKnob, { 1028, 4, 56, 56 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.child.getBounds(), c.bounds);
        EXPECT_TRUE (c.child.isVisible());
        EXPECT_EQ (c.child.getParentComponent(), &h);
    }

    // Each divider sits in a gap: 539 between presetNav (ends 523) and abChip (556), 1011 between
    // legatoTab (ends 995) and masterKnob (1028), 858 between octaveUp (ends 842) and glideKnob
    // (875).
    EXPECT_EQ (h.getDividers(), (std::vector<int> { 539, 1011, 858 }));

    // Widening by 100 moves only the two right dividers; the list still holds three entries.
    h.setSize (1200, 80);
    EXPECT_EQ (h.getDividers(), (std::vector<int> { 539, 1111, 958 })) << "rebuilt, not appended";
    // The tab stays vertically centred: (80 - 28) / 2 = 26, just as (64 - 28) / 2 = 18 before.
    EXPECT_EQ (h.legatoTab.getBounds(), juce::Rectangle<int> (1035, 26, 60, 28));
}

TEST (Header, ChildSetUp)
{
    HeaderFixture f;
    auto& h = f.header;

    EXPECT_EQ (h.browseTab.getButtonText(), "BROWSE");
    EXPECT_EQ (h.browseTab.getTooltip(), "Browse presets");
    EXPECT_FALSE (h.browseTab.getClickingTogglesState());

    EXPECT_EQ (h.legatoTab.getButtonText(), "LEGATO");
    EXPECT_TRUE (h.legatoTab.getClickingTogglesState());
    EXPECT_EQ (h.legatoTab.getTooltip(), juce::String (juce::CharPointer_UTF8 (
                                             "legato \xe2\x80\x94 retrigger envelopes only on note transitions, not on "
                                             "every note.")));

    EXPECT_EQ (h.octaveDown.getButtonText(), minus + "1");
    EXPECT_EQ (h.octaveDown.getName(), minus + "1");
    EXPECT_EQ (h.octaveDown.getTooltip(), "Octave " + minus + "1");
    EXPECT_EQ (h.octaveUp.getButtonText(), "+1");
    EXPECT_EQ (h.octaveUp.getTooltip(), "Octave +1");
    EXPECT_TRUE (h.octaveUp.getWantsKeyboardFocus());

    EXPECT_EQ (h.octaveLabel.getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (h.octaveLabel.findColour (juce::Label::textColourId), palette::text);
    EXPECT_EQ (h.octaveLabel.getFont(), fonts::makeFont (fonts::spec (6)));

    // Both start opposite to what is expected, so the checks prove the call wrote each one.
    bool interceptsSelf = false, interceptsChildren = true;
    h.abChip.getInterceptsMouseClicks (interceptsSelf, interceptsChildren);
    EXPECT_TRUE (interceptsSelf);
    EXPECT_FALSE (interceptsChildren);
    EXPECT_TRUE (h.abChip.getWantsKeyboardFocus());
    EXPECT_TRUE (h.abChip.isASelected());

    EXPECT_EQ (h.glideKnob->getTooltip(), juce::String (juce::CharPointer_UTF8 ("portamento time \xc2\xb7 0 = off")));
    EXPECT_EQ (h.masterKnob->getTooltip(), "master output gain");
}

TEST (Header, KnobsFollowTheirParameters)
{
    HeaderFixture f;

    struct Case
    {
        const char* id;
        juce::Slider& knob;
        double minimum, maximum, defaultValue, setTo;
    };
    // minimum, maximum and default are in parameter units; setTo lies inside each range.
    const Case cases[] = {
        { "glideTime", *f.header.glideKnob, 0.0, 2.0, 0.0, 0.25 },
        { "outputGain", *f.header.masterKnob, -60.0, 6.0, -6.0, 3.5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        EXPECT_DOUBLE_EQ (c.knob.getMinimum(), c.minimum);
        EXPECT_DOUBLE_EQ (c.knob.getMaximum(), c.maximum);
        EXPECT_NEAR (c.knob.getValue(), c.defaultValue, 1e-6);
        EXPECT_NEAR (c.knob.getDoubleClickReturnValue(), c.defaultValue, 1e-6);

        setOnOtherThread (f.parameter (c.id), (float) c.setTo);
        // The knob must not move until a delivery runs on the message thread.
        EXPECT_NEAR (c.knob.getValue(), c.defaultValue, 1e-6) << "not touched off the message thread";
        ParameterWatch::deliverPendingChanges();
        EXPECT_NEAR (c.knob.getValue(), c.setTo, 1e-4);

        // The binding works both ways: moving the knob sets the parameter's raw value.
        c.knob.setValue (c.minimum, juce::sendNotificationSync);
        EXPECT_NEAR (vantles::test::rawValue (f.processor, c.id), c.minimum, 1e-6);
    }
}

TEST (Header, OctaveStepsStopAtTheEndsAndAreOneGesture)
{
    struct Case
    {
        int start;
        int delta;
        int end;
    };
    // start and end are octave indices 0 to 4; stepping past an end (4 up, 0 down) leaves the
    // value where it is.
    const Case cases[] = {
        { 2, 1, 3 }, { 2, -1, 1 }, { 3, 1, 4 }, { 1, -1, 0 }, { 4, 1, 4 }, { 0, -1, 0 }, { 4, -1, 3 }, { 0, 1, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.start) + " stepped by " + juce::String (c.delta));
        // A fresh fixture for each case, so no value or gesture count carries over.
        HeaderFixture f;
        auto& octave = f.parameter ("octave");
        // Set before GestureCount is attached, so this setup is not counted.
        octave.setValueNotifyingHost (octave.convertTo0to1 ((float) c.start));

        vantles::test::GestureCount gestures (octave);
        clickButton (c.delta > 0 ? f.header.octaveUp : f.header.octaveDown);

        const auto moved = c.end != c.start;
        EXPECT_EQ (vantles::test::rawValue (f.processor, "octave"), (float) c.end);
        if (moved)
        {
            EXPECT_TRUE (gestures.isOneGesture());
            EXPECT_EQ (gestures.changes, 1);
        }
        else
        {
            EXPECT_EQ (gestures.begins + gestures.ends + gestures.changes, 0) << "no gesture, no host notification";
        }
    }
}

TEST (Header, OctaveLabelFollowsTheParameterWhoeverChangesIt)
{
    VantlesAudioProcessor processor;
    auto& octave = *processor.apvts.getParameter ("octave");
    // Set before the header exists, so the label must read the value at construction.
    octave.setValueNotifyingHost (octave.convertTo0to1 (4.0f));

    Header header (processor.apvts);
    EXPECT_EQ (header.octaveLabel.getText(), "OCT +2") << "from construction on";

    // The step chips.
    clickButton (header.octaveDown);
    ParameterWatch::deliverPendingChanges();
    EXPECT_EQ (header.octaveLabel.getText(), "OCT +1");

    // Automation on another thread only raises a flag; the label changes when the message thread delivers it.
    EXPECT_EQ (setOnOtherThread (octave, 0.0f), 0) << "the listener allocates nothing";
    EXPECT_EQ (header.octaveLabel.getText(), "OCT +1");
    ParameterWatch::deliverPendingChanges();
    // Raw value 0 is the lowest index, -2 octaves.
    EXPECT_EQ (header.octaveLabel.getText(), "OCT " + minus + "2");

    // A preset load.
    loadPresetWith (processor, "octave", 2.0f);
    ParameterWatch::deliverPendingChanges();
    // The preset's raw value 2 is the middle index.
    EXPECT_EQ (header.octaveLabel.getText(), "OCT 0");

    // The shared timer delivers without anyone asking.
    octave.setValueNotifyingHost (octave.convertTo0to1 (3.0f));
    // Four delivery intervals give the shared timer time to fire at least once with no explicit
    // delivery.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (4 * ParameterWatch::deliveryIntervalMs);
    EXPECT_EQ (header.octaveLabel.getText(), "OCT +1");
}

TEST (Header, ChangesArrivingAfterTheHeaderIsGoneAreDropped)
{
    VantlesAudioProcessor processor;
    auto& octave = *processor.apvts.getParameter ("octave");
    auto& legato = *processor.apvts.getParameter ("legato");
    // A second watcher on octave that outlives the header.
    vantles::test::OtherControl other (octave);

    {
        Header header (processor.apvts);
        setOnOtherThread (octave, 1.0f);
        setOnOtherThread (legato, 1.0f);
    }

    // Checked before delivering: a watch that outlived the header would call into it.
    ASSERT_EQ (ParameterWatch::getNumPendingChanges(), 1) << "only the other control's: the header's went with it";
    ParameterWatch::deliverPendingChanges();
    // Queued after the header is gone, so only the other control's change can be pending.
    setOnOtherThread (octave, 3.0f);
    ASSERT_EQ (ParameterWatch::getNumPendingChanges(), 1) << "a change after the header went";
    ParameterWatch::deliverPendingChanges();
    // One delivery to the other control for each of the two rounds.
    EXPECT_EQ (other.deliveries, 2);
}

TEST (Header, LegatoShowsItsParameterFromClicksAutomationAndPresets)
{
    HeaderFixture f;
    auto& tab = f.header.legatoTab;
    auto& legato = f.parameter ("legato");
    EXPECT_FALSE (tab.getToggleState());

    {
        SCOPED_TRACE ("a click flips the parameter in one gesture");
        vantles::test::GestureCount gestures (legato);
        clickButton (tab);
        EXPECT_EQ (vantles::test::rawValue (f.processor, "legato"), 1.0f);
        EXPECT_TRUE (tab.getToggleState());
        EXPECT_TRUE (gestures.isOneGesture());
    }

    {
        SCOPED_TRACE ("automation from another thread");
        // Returns 0: the queued change allocates nothing.
        EXPECT_EQ (setOnOtherThread (legato, 0.0f), 0);
        EXPECT_TRUE (tab.getToggleState()) << "not touched off the message thread";
        ParameterWatch::deliverPendingChanges();
        EXPECT_FALSE (tab.getToggleState());
    }

    {
        SCOPED_TRACE ("a preset load");
        loadPresetWith (f.processor, "legato", 1.0f);
        ParameterWatch::deliverPendingChanges();
        EXPECT_TRUE (tab.getToggleState());
        loadPresetWith (f.processor, "legato", 0.0f);
        ParameterWatch::deliverPendingChanges();
        EXPECT_FALSE (tab.getToggleState());
    }
}

TEST (Header, BrowseAndNavigationReachTheOwner)
{
    HeaderFixture f;
    auto& h = f.header;

    // Unset callbacks are skipped.
    clickButton (h.browseTab);
    clickButton (h.presetNav.prevButton);
    clickButton (h.presetNav.nextButton);
    clickButton (h.presetNav.browseButton);

    std::vector<juce::String> calls;
    h.onPreviousPreset = [&calls] { calls.push_back ("previous"); };
    h.onNextPreset = [&calls] { calls.push_back ("next"); };
    h.onBrowse = [&calls] { calls.push_back ("browse"); };

    clickButton (h.browseTab);
    // Clicking it calls onBrowse without toggling the tab.
    EXPECT_FALSE (h.browseTab.getToggleState()) << "the browse tab never shows the on state";
    clickButton (h.presetNav.prevButton);
    clickButton (h.presetNav.nextButton);
    clickButton (h.presetNav.browseButton);
    // Both the browse tab and the strip's browse button reach onBrowse, in click order.
    EXPECT_EQ (calls, (std::vector<juce::String> { "browse", "previous", "next", "browse" }));
}

TEST (Header, PresetPositionAndNameGoToTheStrip)
{
    HeaderFixture f;
    // The position is shown zero-padded to two digits, and the true flag adds a trailing asterisk
    // to the name.
    f.header.setPresetPosition (7, 64);
    f.header.setPresetName ("murk", true);
    EXPECT_EQ (f.header.presetNav.getNumberText(), "PRESET 07 / 64");
    EXPECT_EQ (f.header.presetNav.getPresetName(), "murk *");
}

TEST (Header, MissingParametersLeaveTheControlsUnbound)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // "octave" of the wrong kind (not a choice); no "legato", "glideTime" or "outputGain".
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "octave", 1 }, "octave",
                                                             juce::NormalisableRange<float> (0.0f, 4.0f), 4.0f));
    vantles::test::PartialProcessor processor (std::move (layout));
    auto& state = processor.state;

    Header header (state);
    header.setSize (1100, 64);
    // With octave unbound the label shows the middle index.
    EXPECT_EQ (header.octaveLabel.getText(), "OCT 0");

    clickButton (header.octaveDown);
    clickButton (header.octaveUp);
    clickButton (header.legatoTab);
    ParameterWatch::deliverPendingChanges();
    // Neither the chips nor the tab write to the float parameter, so its value stays 4 and the
    // label stays OCT 0.
    EXPECT_EQ (state.getRawParameterValue ("octave")->load(), 4.0f);
    EXPECT_EQ (header.octaveLabel.getText(), "OCT 0");
}

TEST (Header, ABChipShowsTheHalfClickedLast)
{
    Header::ABChip chip;
    ASSERT_EQ (chip.getWidth(), 48);
    ASSERT_EQ (chip.getHeight(), 28);

    struct Case
    {
        int x;
        bool a;
    };
    // Pixels 0 to 23 are the A half and 24 to 47 the B half; each click flips the state, starting
    // from A selected.
    const Case cases[] = { { 40, false }, { 0, true }, { 24, false }, { 23, true }, { 47, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        chip.mouseDown (vantles::test::mouseAt (chip, juce::Point<int> { c.x, 14 }.toFloat()));
        EXPECT_EQ (chip.isASelected(), c.a);
    }
}

TEST (Header, PaintsRuleDiamondDividersAndChips)
{
    HeaderFixture f;
    // A snapshot of the whole header; colours below are matched within a tolerance of 16.
    const auto image = f.header.createComponentSnapshot (f.header.getLocalBounds(), true, 1.0f);

    struct Case
    {
        const char* name;
        juce::Point<int> at;
        juce::Colour colour;
    };
    // Points are offsets into the children's bounds: 556 + 4 is inside abChip's A half, 556 + 44
    // inside its B half, and 778 + 4 inside octaveDown.
    const Case cases[] = {
        { "bottom rule", { 300, 63 }, palette::textMuted },
        { "diamond", { 20, 32 }, palette::textBright },
        { "first divider", { 539, 32 }, palette::textMuted },
        { "second divider", { 1011, 25 }, palette::textMuted },
        { "third divider", { 858, 40 }, palette::textMuted },
        { "selected A", { 556 + 4, 18 + 4 }, palette::accentShade },
        { "unselected B", { 556 + 44, 18 + 4 }, palette::card },
        { "step chip", { 778 + 4, 18 + 4 }, palette::card },
        { "step chip border", { 778 + 14, 18 }, palette::textMuted },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_TRUE (near (image.getPixelAt (c.at.x, c.at.y), c.colour, 16))
            << image.getPixelAt (c.at.x, c.at.y).toDisplayString (true);
    }

    // No background of its own: the editor's shows through above the dividers and beside the diamond.
    EXPECT_EQ (image.getPixelAt (539, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (8, 32).getAlpha(), 0);

    // The wordmark is bright text between x 34 and 112.
    auto brightest = 0.0f;

    // The brightest pixel in the box is enough; where the glyphs fall does not matter.
    for (int y = 24; y < 40; ++y)
        for (int x = 34; x < 112; ++x)
            brightest = juce::jmax (brightest, image.getPixelAt (x, y).getBrightness());

    EXPECT_GE (brightest, 0.9f);
}
