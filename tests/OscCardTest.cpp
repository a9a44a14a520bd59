/*
 * Tests the oscillator card widget: where its wave cells, DCW envelope, chips and knobs are laid
 * out at the default and at smaller sizes, that the title draws text, and how the wave cells,
 * knobs and pending changes follow the parameters. Two cards share one processor, so both read and
 * write the same parameter state, and each card's cells must still behave as a separate radio
 * group. Parameter changes reach a card only when a test calls
 * ParameterWatch::deliverPendingChanges, so each write is followed by a delivery before its effect
 * is checked. The last test checks that a change still pending when a card is destroyed is
 * dropped.
 */
#include "ui/widgets/OscCard.h"

#include "ClickButton.h"
#include "LayoutTable.h"
#include "WidgetTestHelpers.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

using namespace vantles::ui;
using widgets::OscCard;

namespace
{
// The processor is declared before the cards because each card takes it in its constructor, and
// members are built in declaration order.
struct OscCardTest : ::testing::Test
{
    OscCardTest()
    {
        // Both cards get their 280 by 200 size here, before any test runs, and the expected layout
        // values in the first test assume that size.
        osc1.setSize (280, 200);
        osc2.setSize (280, 200);
    }

    /** The indices of the lit cells of a card. */
    static std::vector<int> litCells (const OscCard& card)
    {
        // Indices are pushed in ascending order, so comparing the result with a one-element vector
        // means "exactly this cell is lit", and an empty result means none is.
        std::vector<int> lit;

        for (int k = 0; k < OscCard::numWaveCells; ++k)
            if (card.waveCells[(size_t) k]->getToggleState())
                lit.push_back (k);

        return lit;
    }

    juce::RangedAudioParameter& parameter (const juce::String& id) { return vantles::test::parameter (processor, id); }
    int wave (int osc)
    {
        // Builds the id from the card number, so osc 2 reads "osc2Wave", and rounds the plain
        // value to the choice index, for example 5.0 to 5.
        return juce::roundToInt (vantles::test::plain (processor, "osc" + juce::String (osc) + "Wave"));
    }

    VantlesAudioProcessor processor;
    OscCard osc1 { processor, 1 };
    OscCard osc2 { processor, 2 };
};
} // namespace

TEST_F (OscCardTest, LayoutAtTheCanvasSize)
{
    // Cells start 8 pixels in and step by 33 pixels: 29 wide plus a 4-pixel gap. Cell 2 therefore
    // starts at x 74.
    for (int k = 0; k < OscCard::numWaveCells; ++k)
        EXPECT_EQ (osc1.waveCells[(size_t) k]->getBounds(), juce::Rectangle<int> (8 + 33 * k, 28, 29, 28)) << k;

    // The four ADSR chips are 63 wide with 4-pixel gaps, so 4 × 63 + 3 × 4 = 264, which fills 8 to
    // 272. Each knob is centred over its chip column. The dcw column runs from 8 to 90, centre 49,
    // so the 52-pixel knob sits at 23 to 75.
    vantles::test::expectLayout ({
        { "dcw envelope", *osc1.dcwEnvelope, { 8, 60, 264, 28 } },
        { "attack", *osc1.dcwAttackChip, { 8, 92, 63, 20 } },
        { "decay", *osc1.dcwDecayChip, { 75, 92, 63, 20 } },
        { "sustain", *osc1.dcwSustainChip, { 142, 92, 63, 20 } },
        { "release", *osc1.dcwReleaseChip, { 209, 92, 63, 20 } },
        { "dcw knob", *osc1.dcwKnob, { 23, 116, 52, 52 } },
        { "level knob", *osc1.levelKnob, { 113, 116, 52, 52 } },
        { "drift knob", *osc1.driftKnob, { 204, 116, 52, 52 } },
        { "dcw chip", *osc1.dcwChip, { 8, 172, 82, 20 } },
        { "level chip", *osc1.levelChip, { 98, 172, 82, 20 } },
        { "drift chip", *osc1.driftChip, { 188, 172, 84, 20 } },
    });
}

TEST_F (OscCardTest, ShortCardsCutTheKnobAreaAndShrinkTheDials)
{
    // Taking 30 pixels off the height moves the bottom chips up by 30 (172 to 142). The knob area
    // shrinks from 52 to 22, and the knobs stay centred in their columns: the dcw knob moves from
    // 23 to 38, and 38 + 11 = 49.
    osc1.setSize (280, 170);

    vantles::test::expectLayout ({
        { "dcw chip", *osc1.dcwChip, { 8, 142, 82, 20 } },
        { "dcw knob", *osc1.dcwKnob, { 38, 116, 22, 22 } },
        { "drift knob", *osc1.driftKnob, { 219, 116, 22, 22 } },
    });

    // At 100 by 60 the inner width is 84. Eight 7-pixel cells with seven 4-pixel gaps use 56 + 28
    // = 84, so cell 7 ends at 92. The envelope gets zero height at y 52 and the knobs get zero
    // height.
    osc1.setSize (100, 60);
    EXPECT_EQ (osc1.waveCells[0]->getBounds(), juce::Rectangle<int> (8, 28, 7, 24));
    EXPECT_EQ (osc1.waveCells[7]->getBounds().getRight(), 92);
    EXPECT_EQ (osc1.dcwEnvelope->getBounds(), juce::Rectangle<int> (8, 52, 84, 0));
    EXPECT_EQ (osc1.levelKnob->getBounds().getHeight(), 0) << "no room left: nothing is scaled into the frame";
}

TEST_F (OscCardTest, TitleNamesTheOscillator)
{
    // Counts pixels close to the text colour in a strip at the top left and checks the far right
    // of the same row is plain card colour. This checks that a title is drawn without reading its
    // wording.
    const auto image = vantles::test::snapshot (osc2);
    auto textPixels = 0;

    for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 60; ++x)
            textPixels += vantles::test::near (image.getPixelAt (x, y), palette::text, 40) ? 1 : 0;

    EXPECT_GT (textPixels, 20);
    EXPECT_TRUE (vantles::test::near (image.getPixelAt (270, 14), palette::card));
}

TEST_F (OscCardTest, PwmByAutomationLightsNoCellAndACellSelectsAgain)
{
    // The wave parameter defaults to index 0, so a new card lights cell 0.
    EXPECT_EQ (litCells (osc1), std::vector<int> { 0 });

    // Index 8 is the last wave choice, pwm, which has no cell in the card, so after delivery no
    // cell stays lit.
    EXPECT_EQ (vantles::test::setOnOtherThread (parameter ("osc1Wave"), 8.0f), 0) << "the listener only flags";
    EXPECT_EQ (litCells (osc1), std::vector<int> { 0 }) << "nothing touched off the message thread";
    ParameterWatch::deliverPendingChanges();
    EXPECT_TRUE (litCells (osc1).empty()) << "pwm has no cell";

    // The gesture counter is attached before the click, so it sees only the click's begin, change
    // and end.
    vantles::test::GestureCount gestures (parameter ("osc1Wave"));
    vantles::test::clickButton (*osc1.waveCells[5]);
    EXPECT_EQ (wave (1), 5);
    EXPECT_TRUE (gestures.isOneGesture());
    // The click has already written the parameter, but the lit cell moves only once the pending
    // change is delivered.
    ParameterWatch::deliverPendingChanges();
    EXPECT_EQ (litCells (osc1), std::vector<int> { 5 });
}

TEST_F (OscCardTest, TheLitCellWritesNothingAndTheCardsAreIndependent)
{
    // Selecting cell 3 and delivering the change first makes it the lit cell, so the next click on
    // it is a click on an already selected cell.
    vantles::test::clickButton (*osc2.waveCells[3]);
    ParameterWatch::deliverPendingChanges();

    {
        vantles::test::GestureCount gestures (parameter ("osc2Wave"));
        vantles::test::clickButton (*osc2.waveCells[3]);
        // Clicking the lit cell must leave the parameter untouched: no begin, end or change.
        EXPECT_EQ (gestures.begins + gestures.ends + gestures.changes, 0);
    }

    vantles::test::clickButton (*osc1.waveCells[6]);
    ParameterWatch::deliverPendingChanges();
    EXPECT_EQ (litCells (osc1), std::vector<int> { 6 });
    // osc2's cell 3 stays lit after osc1's change, because each card only reacts to its own wave
    // parameter.
    EXPECT_EQ (litCells (osc2), std::vector<int> { 3 }) << "a card's cells are a radio group of their own";
    EXPECT_EQ (wave (2), 3);
}

TEST_F (OscCardTest, KnobsFollowTheirParametersAndTakeSources)
{
    // Both cards' drift knobs are bound to the shared "oscDrift" parameter, so it is checked once
    // through each card.
    const std::pair<widgets::KnobWidget*, const char*> knobs[] = {
        { osc2.dcwKnob.get(), "osc2DcwDepth" },
        { osc2.levelKnob.get(), "osc2Level" },
        { osc2.driftKnob.get(), "oscDrift" },
        { osc1.driftKnob.get(), "oscDrift" },
    };

    for (const auto& [knob, id] : knobs)
    {
        SCOPED_TRACE (id);
        auto& p = parameter (id);
        // The target is the real value at three quarters of the normalised range. For the linear
        // osc2Level range of -60 to 6 this is -60 + 0.75 × 66 = -10.5.
        const auto target = p.convertFrom0to1 (0.75f);
        vantles::test::setOnOtherThread (p, target);
        ParameterWatch::deliverPendingChanges();
        EXPECT_NEAR (knob->getValue(), target, 1e-3);
        EXPECT_TRUE (knob->isInterestedInDragSource (vantles::test::dragOf ("lfo1")));
        // More than three items is taken as the sign that the knob's modulation menu is connected.
        EXPECT_GT (knob->createContextMenu().getNumItems(), 3) << "the wired menu";
    }
}

TEST (OscCardLifetime, AWaveChangePendingWhenTheCardGoesIsDropped)
{
    VantlesAudioProcessor processor;
    auto& wave = vantles::test::parameter (processor, "osc1Wave");
    // A second watch on the same parameter stays alive after the card, so one pending change is
    // expected and its delivery can be counted.
    vantles::test::OtherControl other (wave);

    {
        OscCard card (processor, 1);
        // While the card exists, this write queues a pending change for the card's watch and for
        // the other control's watch.
        vantles::test::setOnOtherThread (wave, 4.0f);
    }

    // Checked before delivering: a watch that outlived the card would call into it.
    ASSERT_EQ (ParameterWatch::getNumPendingChanges(), 1) << "only the other control's: the card's went with it";
    ParameterWatch::deliverPendingChanges();
    EXPECT_EQ (other.deliveries, 1);
}
